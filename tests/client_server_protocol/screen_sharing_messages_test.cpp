/*
 * Tests how screen-sharing and remote-control messages are read from argument lists, printed as
 * text and written back. ReadingRules builds a table of rows and hands each one to
 * message_row_check::checkRow. Each row gives a reader for one message type, the input args,
 * whether the result should be null, and its expected text, sometimes followed by expected log
 * text and a second arg list. NullValues pins the field values of null and default-built messages.
 * WhatTravels covers the log line from a failed read, the serialized form of id sets, and how a
 * large frame prints.
 */
#include "media_message_samples.h"
#include "message_row_check.h"
#include "protocol_test_printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace client_server_protocol::screen_sharing_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// This is the error text that an empty serialized error reads as. Every response row expects it,
// including the row whose error bytes are damaged.
const QString kNoErrorText = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");

// A row that ends with a second arg list expects that list as the message's written-back form.
// Where it differs from the input, reading has normalized something, such as dropping trailing
// args or ordering ids.
TEST(ScreenSharingMessages, ReadingRules)
{
    // Rows are grouped by feature. The expected strings pin both field order and the name each
    // field prints under.
    const Row rows[] = {
        // Screen frames: the frame as its length.
        {"screen frame", readerOf<SendScreenVideoFrameRequest>(), argsOf([](ArgList *a) {
             // The frame bytes "abc" print as m_screenVideoFrameData.length()=3, not as their
             // contents, so the printed text stays short for real frames.
             a->appendInt32(5); a->appendInt64(12); a->appendByteArray("abc");
         }),
         false, QStringLiteral("SendScreenVideoFrameRequest[requestId()=5, m_roomId=12, m_screenVideoFrameData.length()=3]")},
        {"screen frame of two", readerOf<SendScreenVideoFrameRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); }), true,
         QStringLiteral("SendScreenVideoFrameRequest[Null]"), "Wrong args:"},
        {"screen frame response", readerOf<SendScreenVideoFrameResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SendScreenVideoFrameResponse[m_requestId=5, m_error=%1]").arg(kNoErrorText)},
        {"screen frame response with damaged error bytes", readerOf<SendScreenVideoFrameResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray("\x06\x01"); }), false,
         QStringLiteral("SendScreenVideoFrameResponse[m_requestId=5, m_error=%1]").arg(kNoErrorText),
         "Invalid serializedResponseError",
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); })},
        {"screen frame event with one more", readerOf<ScreenVideoFrameEvent>(), argsOf([](ArgList *a) {
             // A trailing bool beyond the three expected args is not rejected. The message reads
             // as non-null, and the expected written-back args leave the bool out.
             a->appendInt64(12); a->appendInt64(4); a->appendByteArray("abcd"); a->appendBool(true);
         }),
         false,
         QStringLiteral("ScreenVideoFrameEvent[m_roomId=12, m_screenPublisherUserId=4, m_screenVideoFrameData.length()=4]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt64(12); a->appendInt64(4); a->appendByteArray("abcd"); })},
        {"screen frame event whose frame is a String", readerOf<ScreenVideoFrameEvent>(), argsOf([](ArgList *a) {
             // A String where a byte array is expected makes the read fail, so the row expects a
             // null message and the "Wrong args:" log text.
             a->appendInt64(12); a->appendInt64(4); a->appendString(QStringLiteral("abcd"));
         }),
         true, QStringLiteral("ScreenVideoFrameEvent[Null]"), "Wrong args:"},
        // Key frames.
        {"key frame request", readerOf<KeyFrameForScreenSharingRequiredRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); a->appendInt64(4); }), false,
         QStringLiteral("KeyFrameForScreenSharingRequiredRequest[requestId()=5, m_roomId=12, m_screenPublisherUserId=4]")},
        {"key frame request whose publisher is an Int32", readerOf<KeyFrameForScreenSharingRequiredRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); a->appendInt32(4); }), true,
         QStringLiteral("KeyFrameForScreenSharingRequiredRequest[Null]"), "Wrong args:"},
        {"key frame response of one", readerOf<KeyFrameForScreenSharingRequiredResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true,
         QStringLiteral("KeyFrameForScreenSharingRequiredResponse[Null]"), "Wrong args:"},
        {"key frame event", readerOf<KeyFrameForScreenSharingRequiredEvent>(),
         argsOf([](ArgList *a) { a->appendInt64(12); }), false,
         QStringLiteral("KeyFrameForScreenSharingRequiredEvent[isNull()=false, m_roomId=12]")},
        {"key frame event of nothing", readerOf<KeyFrameForScreenSharingRequiredEvent>(), ArgList(), true,
         QStringLiteral("KeyFrameForScreenSharingRequiredEvent[isNull()=true, m_roomId=-1]"), "Wrong args:"},
        // End of sharing.
        {"finished command", readerOf<NotifyScreenSharingFinishedCommand>(),
         argsOf([](ArgList *a) { a->appendInt64(12); }), false,
         QStringLiteral("NotifyScreenSharingFinishedCommand[m_roomId=12]")},
        {"finished command whose room is an Int32", readerOf<NotifyScreenSharingFinishedCommand>(),
         argsOf([](ArgList *a) { a->appendInt32(12); }), true, QStringLiteral("NotifyScreenSharingFinishedCommand[Null]"),
         "Wrong args:"},
        {"finished event", readerOf<ScreenSharingFinishedEvent>(),
         argsOf([](ArgList *a) { a->appendInt64(12); a->appendInt64(4); }), false,
         QStringLiteral("ScreenSharingFinishedEvent[m_roomId=12, m_screenPublisherUserId=4]")},
        {"finished event without publisher", readerOf<ScreenSharingFinishedEvent>(),
         argsOf([](ArgList *a) { a->appendInt64(12); }), true, QStringLiteral("ScreenSharingFinishedEvent[Null]"),
         "Wrong args:"},
        // Remote control grants: ids as a sorted set, printed in square brackets.
        {"grant 7, 3, 7, 5", readerOf<SetRemoteControlEnabledRequest>(), argsOf([](ArgList *a) {
             // Ids 7, 3, 7, 5 become the set [3,5,7]: the duplicate 7 is dropped and the rest are
             // sorted. The expected written-back list is therefore 3, 5, 7, not the input order.
             a->appendInt32(1); a->appendInt64(4); a->appendInt64List({7, 3, 7, 5});
         }),
         false,
         QStringLiteral("SetRemoteControlEnabledRequest[isNull()=false, requestId()=1, m_roomId=4, m_enabledUserIds=[3,5,7]]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(4); a->appendInt64List({3, 5, 7}); })},
        {"grant to nobody", readerOf<SetRemoteControlEnabledRequest>(), argsOf([](ArgList *a) {
             // An empty id list is valid input and gives a non-null request that prints
             // m_enabledUserIds=[].
             a->appendInt32(1); a->appendInt64(4); a->appendInt64List({});
         }),
         false,
         QStringLiteral("SetRemoteControlEnabledRequest[isNull()=false, requestId()=1, m_roomId=4, m_enabledUserIds=[]]")},
        {"grant without users", readerOf<SetRemoteControlEnabledRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(4); }), true,
         QStringLiteral("SetRemoteControlEnabledRequest[isNull()=true, requestId()=0, m_roomId=-1, m_enabledUserIds=[]]"),
         "Wrong args:"},
        {"grant response", readerOf<SetRemoteControlEnabledResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(1); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SetRemoteControlEnabledResponse[m_requestId=1, m_error=%1]").arg(kNoErrorText)},
        {"granted", readerOf<RemoteControlEnabledEvent>(), argsOf([](ArgList *a) {
             // The event normalizes its ids the same way as the request, turning 7, 3, 7, 5 into
             // [3,5,7].
             a->appendInt64(2); a->appendInt64(4); a->appendInt64List({7, 3, 7, 5});
         }),
         false,
         QStringLiteral("RemoteControlEnabledEvent[isNull()=false, m_allowerUserId=2, m_roomId=4, m_enabledUserIds=[3,5,7]]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt64(2); a->appendInt64(4); a->appendInt64List({3, 5, 7}); })},
        {"granted by a vanished session", readerOf<RemoteControlEnabledEvent>(), argsOf([](ArgList *a) {
             // An allower id of -1 still gives a non-null event. The reader does not treat -1 as
             // missing, even though -1 is also what a failed read leaves in that field.
             a->appendInt64(-1); a->appendInt64(4); a->appendInt64List({});
         }),
         false,
         QStringLiteral("RemoteControlEnabledEvent[isNull()=false, m_allowerUserId=-1, m_roomId=4, m_enabledUserIds=[]]")},
        {"granted whose ids are Int16List", readerOf<RemoteControlEnabledEvent>(), argsOf([](ArgList *a) {
             // A list of Int16 at index 2 is not read as a QList<qint64>. The row expects the
             // reader's own message naming index 2, then the "Wrong args:" text, with std::nullopt
             // between them.
             a->appendInt64(2); a->appendInt64(4); a->appendInt16List({3});
         }),
         true,
         QStringLiteral("RemoteControlEnabledEvent[isNull()=true, m_allowerUserId=-1, m_roomId=-1, m_enabledUserIds=[]]"),
         "Cannot read QList<qint64> by index 2", std::nullopt, "Wrong args:"},
        // Remote input: the input as its size.
        {"input", readerOf<RemoteUserInputEvent>(), argsOf([](ArgList *a) {
             // The five input bytes print only as QByteArray[size=5].
             a->appendInt64(1); a->appendInt64(2); a->appendInt64(3); a->appendByteArray("\x01\x02\x03\x04\x05");
         }),
         false,
         QStringLiteral("RemoteUserInputEvent[m_roomId=1, m_masterUserId=2, m_slaveUserId=3, m_eventData=QByteArray[size=5]]")},
        {"input without data", readerOf<RemoteUserInputEvent>(),
         argsOf([](ArgList *a) { a->appendInt64(1); a->appendInt64(2); a->appendInt64(3); }), true,
         QStringLiteral("RemoteUserInputEvent[Null]"), "Wrong args:"},
    };
    // All rows are checked, and each row's expectations are its own. A failing row does not stop
    // the rows after it.
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

// Null and default values are not the same across types. Most ids default to -1, but the finished
// command's room and the finished event's publisher default to 0.
TEST(ScreenSharingMessages, NullValues)
{
    // Two args are one short of a frame request, so the read fails.
    const SendScreenVideoFrameRequest twoArgs = SendScreenVideoFrameRequest::fromArgs(
        argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); }));
    EXPECT_TRUE(twoArgs.isNull());
    // After a failed read the request id is 0 while the room id is -1.
    EXPECT_EQ(twoArgs.requestId(), 0);
    EXPECT_EQ(twoArgs.roomId(), -1);
    EXPECT_EQ(ScreenVideoFrameEvent().roomId(), -1);
    EXPECT_EQ(ScreenVideoFrameEvent().screenPublisherUserId(), -1);
    EXPECT_EQ(KeyFrameForScreenSharingRequiredRequest().roomId(), -1);
    EXPECT_EQ(KeyFrameForScreenSharingRequiredRequest().screenPublisherUserId(), -1);
    // Unlike the other room ids here, this one defaults to 0, not -1.
    EXPECT_EQ(NotifyScreenSharingFinishedCommand().roomId(), 0);
    EXPECT_EQ(ScreenSharingFinishedEvent().screenPublisherUserId(), 0);
    EXPECT_EQ(KeyFrameForScreenSharingRequiredEvent().toString(),
              QStringLiteral("KeyFrameForScreenSharingRequiredEvent[isNull()=true, m_roomId=-1]"));

    // A String at index 2 where the id list belongs makes the whole event null. Fields read before
    // the failure are not kept, so allower and room both end up -1.
    const RemoteControlEnabledEvent granted = RemoteControlEnabledEvent::fromArgs(
        argsOf([](ArgList *a) { a->appendInt64(2); a->appendInt64(4); a->appendString(QStringLiteral("3")); }));
    EXPECT_TRUE(granted.isNull());
    EXPECT_EQ(granted.allowerUserId(), -1);
    EXPECT_EQ(granted.roomId(), -1);
    EXPECT_TRUE(granted.enabledUserIds().values().isEmpty());

    // A default-built input event has every id at -1 and empty event data.
    const RemoteUserInputEvent input;
    EXPECT_EQ(input.roomId(), -1);
    EXPECT_EQ(input.masterUserId(), -1);
    EXPECT_EQ(input.slaveUserId(), -1);
    EXPECT_TRUE(input.eventData().isEmpty());
}

// Covers the three paths a message takes outside the row table: reading with logging, writing
// args, and printing.
TEST(ScreenSharingMessages, WhatTravels)
{
    // The event's one log line is the reader's text, without the list.
    {
        // Collects log messages only within this block, so the count below refers to this one
        // read.
        LogCapture log;
        // An Int32 at index 2, where a qint64 list belongs, fails the read.
        EXPECT_TRUE(RemoteControlEnabledEvent::fromArgs(argsOf([](ArgList *a) {
                        a->appendInt64(2); a->appendInt64(4); a->appendInt32(3);
                    })).isNull());
        // Exactly one message is required, so any extra log line from this read fails the test.
        ASSERT_EQ(log.messages().size(), 1);
        EXPECT_EQ(log.messages().first(), QStringLiteral("Cannot read QList<qint64> by index 2"));
    }
    // Built directly with duplicate ids, the request still stores the set {3,5,7}.
    const SetRemoteControlEnabledRequest request(1, 4, FlatSet<qint64>{7, 3, 7, 5});
    // Byte-for-byte equality with a list written as 3, 5, 7 shows that toArgs emits ids in sorted
    // order.
    EXPECT_EQ(request.toArgs().toByteArray(),
              argsOf([](ArgList *a) { a->appendInt32(1); a->appendInt64(4); a->appendInt64List({3, 5, 7}); })
                  .toByteArray());
    // Writing {9, 1} and reading it back gives {1, 9}, so the set survives a round trip in sorted
    // form.
    EXPECT_EQ(RemoteControlEnabledEvent::fromArgs(RemoteControlEnabledEvent(2, 4, FlatSet<qint64>{9, 1}).toArgs())
                  .enabledUserIds(),
              (FlatSet<qint64>{1, 9}));
    // A 1000-byte frame prints as length()=1000, keeping the text short whatever the frame size.
    EXPECT_EQ(ScreenVideoFrameEvent(12, 4, QByteArray(1000, 'x')).toString(),
              QStringLiteral("ScreenVideoFrameEvent[m_roomId=12, m_screenPublisherUserId=4, "
                             "m_screenVideoFrameData.length()=1000]"));
}

} // namespace client_server_protocol::screen_sharing_messages_test
