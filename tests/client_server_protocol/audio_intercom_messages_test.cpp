/*
 * Checks how the audio and intercom messages are read from, and written to, an ArgList.
 * ReadingRules feeds rows of inputs to message_row_check::checkRow, each row naming the expected
 * text, whether the result is Null, the log line and sometimes the args the message writes back.
 * WhatTravels pins the exact bytes and the getters, and KeyStaysOutOfLogs pins how the UDP key is
 * printed. appendGroup builds the five-element group a UserIntercomSummary is read from, and
 * kSummaryText is the text that group yields once its lists are sorted and deduplicated.
 */
#include "media_message_samples.h"
#include "message_row_check.h"
#include "protocol_test_printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace client_server_protocol::audio_intercom_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// Text of a default ResponseError. Responses whose error element is an empty byte array print
// this, and so does the summaries response, which carries no error element at all.
const QString kNoErrorText = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");

// Writes one summary group as five elements: the user id, then the listen, talk, watch and stream
// lists. The reader maps them in that order to m_peersToReceiveAudioFrom, m_peersToStreamAudioTo,
// m_peersToReceiveCameraFrom and m_peersToStreamCameraTo, so (4, {5, 3, 5}, {}, {9}, {2, 1}) reads
// as kSummaryText with {3,5} and {1,2}.
void appendGroup(ArgList *args, qint64 userId, const QList<qint64> &listen, const QList<qint64> &talk,
                 const QList<qint64> &watch, const QList<qint64> &stream)
{
    args->appendInt64(userId);
    args->appendInt64List(listen);
    args->appendInt64List(talk);
    args->appendInt64List(watch);
    args->appendInt64List(stream);
}

// The text of a summary read from the group written by appendGroup(4, {5, 3, 5}, {}, {9}, {2, 1}).
const QString kSummaryText = QStringLiteral(
    "UserIntercomSummary[m_userId=4, m_peersToReceiveAudioFrom=IntercomPeers[m_roomIds={3,5}], "
    "m_peersToStreamAudioTo=IntercomPeers[m_roomIds={}], m_peersToReceiveCameraFrom=IntercomPeers[m_roomIds={9}], "
    "m_peersToStreamCameraTo=IntercomPeers[m_roomIds={1,2}]]");

TEST(AudioIntercomMessages, ReadingRules)
{
    // Any 32 bytes will do: the rows check only that the key's size, 32, is printed and never its
    // bytes.
    const QByteArray key(32, '\x7e');
    // Rows with a trailing ArgList expect the message to write back that form rather than its
    // input: extra trailing elements are dropped and lists come back sorted without duplicates.
    // Rows expecting Null also expect a log line containing Wrong args:.
    const Row rows[] = {
        // UdpCryptKeyChangedEvent: the key shows as its size.
        {"key", readerOf<UdpCryptKeyChangedEvent>(), argsOf([&](ArgList *a) { a->appendByteArray(key); }), false,
         QStringLiteral("UdpCryptKeyChangedEvent[m_udpCryptKey.size()=32]")},
        {"key as a String", readerOf<UdpCryptKeyChangedEvent>(),
         argsOf([](ArgList *a) { a->appendString(QStringLiteral("k")); }), true,
         QStringLiteral("UdpCryptKeyChangedEvent[Null]"), "Wrong args:"},
        // TransmitAudioFrameCommand and AudioFrameEvent: byte counts only.
        {"audio command with one more", readerOf<TransmitAudioFrameCommand>(),
         argsOf([](ArgList *a) { a->appendByteArray("\x01\x02\x03"); a->appendInt32(1); }), false,
         QStringLiteral("TransmitAudioFrameCommand[m_serializedAudioFrame.size()=3]"), nullptr,
         argsOf([](ArgList *a) { a->appendByteArray("\x01\x02\x03"); })},
        {"audio command of nothing", readerOf<TransmitAudioFrameCommand>(), ArgList(), true,
         QStringLiteral("TransmitAudioFrameCommand[Null]"), "Wrong args:"},
        {"audio event", readerOf<AudioFrameEvent>(), argsOf([](ArgList *a) {
             a->appendInt64(7); a->appendInt32(2); a->appendByteArray("\x01\x02\x03");
         }),
         false, QStringLiteral("AudioFrameEvent[m_senderUserId=7, m_audioChannelId=2, m_serializedAudioFrame.size()=3]")},
        {"audio event of four", readerOf<AudioFrameEvent>(), argsOf([](ArgList *a) {
             // A fourth element after the three that AudioFrameEvent reads is ignored rather than
             // refused, and it is absent from what the event writes back.
             a->appendInt64(7); a->appendInt32(2); a->appendByteArray("\x01\x02\x03"); a->appendInt64(9);
         }),
         false, QStringLiteral("AudioFrameEvent[m_senderUserId=7, m_audioChannelId=2, m_serializedAudioFrame.size()=3]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt64(7); a->appendInt32(2); a->appendByteArray("\x01\x02\x03"); })},
        {"audio event whose channel is an Int64", readerOf<AudioFrameEvent>(), argsOf([](ArgList *a) {
             // The channel id must be an Int32; an Int64 of the same value makes the whole event
             // Null instead of being widened.
             a->appendInt64(7); a->appendInt64(2); a->appendByteArray("\x01\x02\x03");
         }),
         true, QStringLiteral("AudioFrameEvent[Null]"), "Wrong args:"},
        // UserIntercomSummariesRequest.
        {"summaries request", readerOf<UserIntercomSummariesRequest>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         false, QStringLiteral("UserIntercomSummariesRequest[requestId()=5]")},
        {"summaries request of nothing", readerOf<UserIntercomSummariesRequest>(), ArgList(), true,
         QStringLiteral("UserIntercomSummariesRequest[Null]"), "Wrong args:"},
        // UserIntercomSummariesResponse: 1 + 5n elements, all or nothing.
        {"summaries of none", readerOf<UserIntercomSummariesResponse>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         false, QStringLiteral("UserIntercomSummariesResponse[m_requestId=5, m_error=%1, m_userIntercomSummaries={}]")
                    .arg(kNoErrorText)},
        {"summaries of one", readerOf<UserIntercomSummariesResponse>(), argsOf([](ArgList *a) {
             // {5, 3, 5} and {2, 1} are read as sets, so the written-back group holds {3, 5} and
             // {1, 2}.
             a->appendInt32(5); appendGroup(a, 4, {5, 3, 5}, {}, {9}, {2, 1});
         }),
         false,
         QStringLiteral("UserIntercomSummariesResponse[m_requestId=5, m_error=%1, m_userIntercomSummaries={%2}]")
             .arg(kNoErrorText, kSummaryText),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(5); appendGroup(a, 4, {3, 5}, {}, {9}, {1, 2}); })},
        {"summaries of two", readerOf<UserIntercomSummariesResponse>(), argsOf([](ArgList *a) {
             // Two identical groups stay two summaries, because the summaries form a list and not
             // a set keyed by user id; 1 + 5·2 = 11 elements are read.
             a->appendInt32(5); appendGroup(a, 4, {3, 5}, {}, {9}, {1, 2}); appendGroup(a, 4, {3, 5}, {}, {9}, {1, 2});
         }),
         false,
         QStringLiteral("UserIntercomSummariesResponse[m_requestId=5, m_error=%1, m_userIntercomSummaries={%2, %2}]")
             .arg(kNoErrorText, kSummaryText)},
        {"summaries of seven elements", readerOf<UserIntercomSummariesResponse>(), argsOf([](ArgList *a) {
             // Seven elements do not fit 1 + 5n. Unlike the trailing extras above, the response is
             // refused as a whole and keeps no summaries.
             a->appendInt32(5); appendGroup(a, 4, {3}, {}, {}, {}); a->appendInt64(8);
         }),
         true, QStringLiteral("UserIntercomSummariesResponse[Null, m_userIntercomSummaries={}]"), "Wrong args:"},
        {"summaries whose second group has a String", readerOf<UserIntercomSummariesResponse>(), argsOf([](ArgList *a) {
             // Eleven elements fit 1 + 5·2, but the String where the second group's talk list
             // belongs also voids the first, valid group: all or nothing.
             a->appendInt32(5); appendGroup(a, 4, {3}, {}, {}, {});
             a->appendInt64(8); a->appendInt64List({}); a->appendString(QStringLiteral("x"));
             a->appendInt64List({}); a->appendInt64List({});
         }),
         true, QStringLiteral("UserIntercomSummariesResponse[Null, m_userIntercomSummaries={}]"), "Wrong args:"},
        {"summaries with the error bytes of other responses", readerOf<UserIntercomSummariesResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), true,
         QStringLiteral("UserIntercomSummariesResponse[Null, m_userIntercomSummaries={}]"), "Wrong args:"},
        // UserIntercomSummaryUpdatedEvent: one group.
        {"updated", readerOf<UserIntercomSummaryUpdatedEvent>(),
         argsOf([](ArgList *a) { appendGroup(a, 4, {5, 3, 5}, {}, {9}, {2, 1}); }), false,
         QStringLiteral("UserIntercomSummaryUpdatedEvent[m_userIntercomSummary=%1]").arg(kSummaryText), nullptr,
         argsOf([](ArgList *a) { appendGroup(a, 4, {3, 5}, {}, {9}, {1, 2}); })},
        {"updated with four", readerOf<UserIntercomSummaryUpdatedEvent>(), argsOf([](ArgList *a) {
             // Four elements are one short of a group, and the event reads no partial summary.
             a->appendInt64(4); a->appendInt64List({}); a->appendInt64List({}); a->appendInt64List({});
         }),
         true, QStringLiteral("UserIntercomSummaryUpdatedEvent[Null]"), "Wrong args:"},
        // SetUserIntercomSummaryRequest: four sets.
        {"set summary 9, 2, 9", readerOf<SetUserIntercomSummaryRequest>(), argsOf([](ArgList *a) {
             // Each list becomes a sorted set, so {9, 2, 9} reads as {2, 9} and {-1, -1} as {-1}.
             // Negative ids are kept, with no range check.
             a->appendInt32(5); a->appendInt64List({9, 2, 9}); a->appendInt64List({});
             a->appendInt64List({4}); a->appendInt64List({-1, -1});
         }),
         false,
         QStringLiteral("SetUserIntercomSummaryRequest[requestId()=5, m_listenInRoomIds={2,9}, m_talkToRoomIds={}, "
                        "m_watchVideoInRoomIds={4}, m_streamVideoToRoomIds={-1}]"),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64List({2, 9}); a->appendInt64List({});
             a->appendInt64List({4}); a->appendInt64List({-1});
         })},
        {"set summary of four", readerOf<SetUserIntercomSummaryRequest>(), argsOf([](ArgList *a) {
             // Only three of the four lists are present, so the request is refused.
             a->appendInt32(5); a->appendInt64List({9}); a->appendInt64List({}); a->appendInt64List({4});
         }),
         true, QStringLiteral("SetUserIntercomSummaryRequest[Null]"), "Wrong args:"},
        {"set summary response", readerOf<SetUserIntercomSummaryResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SetUserIntercomSummaryResponse[m_requestId=5, m_error=%1]").arg(kNoErrorText)},
        {"set summary response of one", readerOf<SetUserIntercomSummaryResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true, QStringLiteral("SetUserIntercomSummaryResponse[Null]"),
         "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

// Pins the serialized bytes and the getters after a read, beyond the printed text checked above.
TEST(AudioIntercomMessages, WhatTravels)
{
    // Each element is a type byte followed by its value, least significant byte first. 7 takes
    // eight bytes and 2 takes four, and the byte array carries its count 3 in four bytes before
    // the bytes 01 02 03.
    EXPECT_EQ(AudioFrameEvent(7, 2, QByteArray::fromHex("010203")).toArgs().toByteArray(),
              QByteArray::fromHex("080700000000000000" "0602000000" "1803000000010203"));
    // A default event is not written as empty. It still emits all five elements, user id 0 and
    // four lists of count 0, so a reader gets a complete group.
    EXPECT_EQ(UserIntercomSummaryUpdatedEvent().toArgs().toByteArray(),
              QByteArray::fromHex("080000000000000000" "1200000000" "1200000000" "1200000000" "1200000000"));

    const UserIntercomSummariesResponse read = UserIntercomSummariesResponse::fromArgs(argsOf([](ArgList *a) {
        // Two groups after the request id; the second sets only the talk list, {1}.
        a->appendInt32(5); appendGroup(a, 4, {5, 3, 5}, {}, {9}, {2, 1}); appendGroup(a, 6, {}, {1}, {}, {});
    }));
    // Both groups survive the read, in the order they were written.
    ASSERT_EQ(read.userIntercomSummaries().size(), 2);
    const UserIntercomSummary &first = read.userIntercomSummaries().at(0);
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first.userId(), 4);
    // Read back sorted and deduplicated: {3, 5} from {5, 3, 5}.
    EXPECT_EQ(first.peersToReceiveAudioFrom().roomIds(), (QList<qint64>{3, 5}));
    EXPECT_EQ(first.peersToReceiveCameraFrom().roomIds(), (QList<qint64>{9}));
    EXPECT_EQ(first.peersToStreamCameraTo().roomIds(), (QList<qint64>{1, 2}));
    EXPECT_EQ(read.userIntercomSummaries().at(1).userId(), 6);
    // The talk list, the third element of a group, lands in peersToStreamAudioTo.
    EXPECT_EQ(read.userIntercomSummaries().at(1).peersToStreamAudioTo().roomIds(), (QList<qint64>{1}));
    // The summaries response has no error element to read, so its error is the default
    // ResponseError.
    EXPECT_EQ(read.error(), ResponseError());

    // Round-trips through toArgs and fromArgs. The FlatSet given {9, 2, 9} already holds {2, 9},
    // so the read request compares equal to sets built the same way.
    const SetUserIntercomSummaryRequest set = SetUserIntercomSummaryRequest::fromArgs(
        SetUserIntercomSummaryRequest(5, FlatSet<qint64>{9, 2, 9}, FlatSet<qint64>{1}, FlatSet<qint64>{},
                                      FlatSet<qint64>{3})
            .toArgs());
    EXPECT_EQ(set.listenInRoomIds(), (FlatSet<qint64>{2, 9}));
    EXPECT_EQ(set.talkToRoomIds(), FlatSet<qint64>{1});
    // An empty set survives the round trip as an empty list, not as a Null request.
    EXPECT_EQ(set.watchVideoInRoomIds(), FlatSet<qint64>{});
    EXPECT_EQ(set.streamVideoToRoomIds(), FlatSet<qint64>{3});
}

// The UDP key never reaches a log: its text is its size, and the type is not
// for logs at all.
TEST(AudioIntercomMessages, KeyStaysOutOfLogs)
{
    // A 32-byte key, used to show that toString gives only the size and toLogString only the type
    // name.
    const UdpCryptKeyChangedEvent event(QByteArray(32, '\x42'));
    EXPECT_EQ(event.toString(), QStringLiteral("UdpCryptKeyChangedEvent[m_udpCryptKey.size()=32]"));
    EXPECT_EQ(event.toLogString(), QStringLiteral("UdpCryptKeyChangedEvent"));
    // A default event has no key and prints as Null, not as size 0.
    EXPECT_EQ(UdpCryptKeyChangedEvent().toString(), QStringLiteral("UdpCryptKeyChangedEvent[Null]"));
}

} // namespace client_server_protocol::audio_intercom_messages_test
