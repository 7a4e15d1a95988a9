/*
 * Tests how the text message protocol messages read themselves from argument lists and write
 * themselves back. Most cases are Row tables run through message_row_check::checkRow; each row
 * gives hand-built arguments, whether the read message is null and its expected debug text, and
 * where needed the log text and the arguments it writes back. Other tests check single rules
 * directly, such as the -1 ids of failed responses, the optional editing id of the typing state,
 * and the time range of a history clear. NetworkMessage::createErrorResponse is checked for the
 * responses it builds, and the last tests run each sample of text_message_message_samples.h
 * through clone, the byte form and fromArgs. LogCapture collects log output so a test can expect a
 * given line or none, and TextMessageTestTimeZone pins TZ where debug text shows local time.
 */
#include "message_row_check.h"
#include "network_message_samples.h"
#include "protocol_test_printers.h"
#include "text_message_message_samples.h"

#include "client_server_protocol/impl/text_message_serializer.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>

#include <ctime>
#include <limits>
#include <memory>

namespace client_server_protocol::text_message_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// The debug text of a default ResponseError. The rows expect it wherever the error element is an
// empty byte array, which reads as no error.
const QString kNoError = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");

// Sets the process's time zone for one test and restores it afterwards.
class TextMessageTestTimeZone
{
public:
    // Both the presence and the value of TZ are saved before it is overwritten, because the
    // destructor must restore either state. tzset makes the C time functions re-read TZ; without
    // it, local-time conversions could keep the old zone.
    explicit TextMessageTestTimeZone(const char *timeZone)
        : m_hadTimeZone(qEnvironmentVariableIsSet("TZ"))
        , m_timeZone(qgetenv("TZ"))
    {
        qputenv("TZ", timeZone);
        tzset();
    }
    ~TextMessageTestTimeZone()
    {
        // For tzset an unset TZ and an empty TZ differ, so a variable that was absent is removed
        // rather than set to empty.
        if (m_hadTimeZone)
            qputenv("TZ", m_timeZone);
        else
            qunsetenv("TZ");
        // Needed again so that later tests see the restored zone instead of the test zone.
        tzset();
    }

private:
    // Kept apart from m_timeZone because an empty value alone cannot tell an unset variable from
    // an empty one.
    bool m_hadTimeZone;
    QByteArray m_timeZone;
};

// The leading arguments of a create request, up to the markup; the caller
// adds the rest.
void appendCreateHead(ArgList *a, qint16 type, qint8 markup)
{
    // Request id 5, room 11 and parent 0, the values createText expects to be printed.
    a->appendInt32(5);
    a->appendInt64(11);
    a->appendInt64(0);
    // The type must be an Int16 and the markup an Int8. The row whose markup is an Int16 shows
    // that the wrong width makes the whole request null.
    a->appendInt16(type);
    a->appendInt8(markup);
}

// Like appendCreateHead without room and parent: request id 5, then message 41 as updateText
// expects, with type as Int16 and markup as Int8.
void appendUpdateHead(ArgList *a, qint16 type, qint8 markup)
{
    a->appendInt32(5);
    a->appendInt64(41);
    a->appendInt16(type);
    a->appendInt8(markup);
}

// A table of reading rules for the text message requests, responses and events. It covers which
// elements are required, what an extra, missing, mistyped or unknown element does, and what each
// read writes back.
TEST(TextMessageMessages, ReadingRules)
{
    const QByteArray blob = text_message_message_samples::samplePropertiesBlob();
    const TextMessage message = text_message_message_samples::sampleTextMessage();
    const QByteArray messageBytes = TextMessageSerializer::toByteArray(message);
    const QByteArray recipientBytes = text_message_message_samples::sampleRecipients().toByteArray();
    // The %1 and %2 take the type and markup names. Create prints the properties with length() and
    // update with size(), both 6 for the sample blob.
    const QString createText = QStringLiteral(
        "CreateTextMessageRequest[requestId()=5, m_roomId=11, m_parentTextMessageId=0, "
        "m_textMessageType.name()=%1, m_textMarkupType.name()=%2, m_text=hi, m_properties.length()=6]");
    const QString updateText = QStringLiteral(
        "UpdateTextMessageRequest[requestId()=5, m_textMessageId=41, m_textMessageType.name()=%1, "
        "m_textMarkupType.name()=%2, m_text=hi, m_properties.size()=6]");
    // The broadcast rows send type 256 and markup 4, printed as Issue and TextCode; %1 takes the
    // recipients text.
    const QString broadcastText = QStringLiteral(
        "BroadcastTextMessageRequest[requestId()=5, m_recipients=%1, m_textMessageType.name()=Issue, "
        "m_textMarkupType.name()=TextCode, m_text=hi, m_properties.length()=6]");
    // After the input, each row gives whether the read message is null and its debug text. It may
    // then give the expected log text, the arguments the message writes back when they differ from
    // the input, and a second log text.
    const Row rows[] = {
        // CreateTextMessageRequest: seven required, by position.
        {"create", readerOf<CreateTextMessageRequest>(), argsOf([&](ArgList *a) {
             // Type 512 reads as Meeting and markup 3 as TextMarkdown. With nothing logged and no
             // written form given, the request writes back its input.
             appendCreateHead(a, 512, 3); a->appendString(QStringLiteral("hi")); a->appendByteArray(blob);
         }),
         false, createText.arg(QStringLiteral("Meeting"), QStringLiteral("TextMarkdown"))},
        {"create of eight", readerOf<CreateTextMessageRequest>(), argsOf([&](ArgList *a) {
             // An eighth element is ignored without a log, and the written form given below drops
             // it.
             appendCreateHead(a, 0, 1); a->appendString(QStringLiteral("hi")); a->appendByteArray(blob);
             a->appendInt64(99);
         }),
         false, createText.arg(QStringLiteral("Regular"), QStringLiteral("TextPlain")), nullptr,
         argsOf([&](ArgList *a) {
             appendCreateHead(a, 0, 1); a->appendString(QStringLiteral("hi")); a->appendByteArray(blob);
         })},
        {"create of six", readerOf<CreateTextMessageRequest>(), argsOf([&](ArgList *a) {
             // With the properties missing, the request is null and logs Wrong args.
             appendCreateHead(a, 0, 1); a->appendString(QStringLiteral("hi"));
         }),
         true, QStringLiteral("CreateTextMessageRequest[Null]"), "Wrong args:"},
        {"create with markup 9", readerOf<CreateTextMessageRequest>(), argsOf([&](ArgList *a) {
             // An unknown markup does not null the request: markup 9 falls back to TextPlain with
             // an Unexpected value log, and the request then writes markup 1, the TextPlain value.
             appendCreateHead(a, 256, 9); a->appendString(QStringLiteral("hi")); a->appendByteArray(blob);
         }),
         false, createText.arg(QStringLiteral("Issue"), QStringLiteral("TextPlain")), "Unexpected value: 9",
         argsOf([&](ArgList *a) {
             appendCreateHead(a, 256, 1); a->appendString(QStringLiteral("hi")); a->appendByteArray(blob);
         })},
        {"create with type 1", readerOf<CreateTextMessageRequest>(), argsOf([&](ArgList *a) {
             // Likewise type 1 is unknown and falls back to Regular, written back as 0; compare
             // 256 for Issue and 512 for Meeting.
             appendCreateHead(a, 1, 2); a->appendString(QStringLiteral("hi")); a->appendByteArray(blob);
         }),
         false, createText.arg(QStringLiteral("Regular"), QStringLiteral("TextHtml")), "Unexpected value: 1",
         argsOf([&](ArgList *a) {
             appendCreateHead(a, 0, 2); a->appendString(QStringLiteral("hi")); a->appendByteArray(blob);
         })},
        {"create whose markup is an Int16", readerOf<CreateTextMessageRequest>(), argsOf([&](ArgList *a) {
             // removeLast drops the Int8 markup that appendCreateHead added, so the same value 1
             // arrives as an Int16. A wrong element type nulls the request, unlike an unknown
             // value.
             appendCreateHead(a, 0, 1); a->removeLast(); a->appendInt16(1); a->appendString(QStringLiteral("hi"));
             a->appendByteArray(blob);
         }),
         true, QStringLiteral("CreateTextMessageRequest[Null]"), "Wrong args:"},
        // UpdateTextMessageRequest: six required, by position.
        {"update with markup 9", readerOf<UpdateTextMessageRequest>(), argsOf([&](ArgList *a) {
             // The Bool after the properties is extra and ignored, while markup 9 falls back to
             // TextPlain as in the create rows.
             appendUpdateHead(a, 512, 9); a->appendString(QStringLiteral("hi")); a->appendByteArray(blob);
             a->appendBool(true);
         }),
         false, updateText.arg(QStringLiteral("Meeting"), QStringLiteral("TextPlain")), "Unexpected value: 9",
         argsOf([&](ArgList *a) {
             appendUpdateHead(a, 512, 1); a->appendString(QStringLiteral("hi")); a->appendByteArray(blob);
         })},
        {"update without properties", readerOf<UpdateTextMessageRequest>(), argsOf([&](ArgList *a) {
             // Six elements are required, so ending after the text nulls the update.
             appendUpdateHead(a, 0, 1); a->appendString(QStringLiteral("hi"));
         }),
         true, QStringLiteral("UpdateTextMessageRequest[Null]"), "Wrong args:"},
        // The two id responses: Int32, ByteArray, Int64 in sequence.
        {"create response", readerOf<CreateTextMessageResponse>(), argsOf([](ArgList *a) {
             // Responses are the request id, the error as a byte array, then the id as an Int64.
             // An empty error array reads as no error.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(41);
         }),
         false, QStringLiteral("CreateTextMessageResponse[m_requestId=5, m_error=%1, m_createdTextMessageId=41]")
                    .arg(kNoError)},
        {"create response without id", readerOf<CreateTextMessageResponse>(), argsOf([](ArgList *a) {
             // Without the id the response is null, yet its debug text still shows the id as -1.
             a->appendInt32(5); a->appendByteArray(QByteArray());
         }),
         true, QStringLiteral("CreateTextMessageResponse[Null, m_createdTextMessageId=-1]"), "Wrong args:"},
        {"update response whose id is an Int32", readerOf<UpdateTextMessageResponse>(), argsOf([](ArgList *a) {
             // An Int32 where the Int64 id belongs nulls the response rather than being widened.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt32(41);
         }),
         true, QStringLiteral("UpdateTextMessageResponse[Null, m_updatedTextMessageId=-1]"), "Wrong args:"},
        // DeleteTextMessageRequest prints no request id.
        {"delete", readerOf<DeleteTextMessageRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(41); }), false,
         QStringLiteral("DeleteTextMessageRequest[m_textMessageId=41]")},
        {"delete of one", readerOf<DeleteTextMessageRequest>(), argsOf([](ArgList *a) { a->appendInt32(5); }), true,
         QStringLiteral("DeleteTextMessageRequest[Null]"), "Wrong args:"},
        // The created and updated events: position 0 only; always two written.
        {"created of one", readerOf<TextMessageCreatedEvent>(),
         argsOf([&](ArgList *a) { a->appendByteArray(messageBytes); }), false,
         QStringLiteral("TextMessageCreatedEvent[m_textMessage=%1]").arg(message.toString()), nullptr,
         argsOf([&](ArgList *a) { a->appendByteArray(messageBytes); a->appendByteArray(QByteArray()); })},
        {"created of an empty message", readerOf<TextMessageCreatedEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray(QByteArray()); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("TextMessageCreatedEvent[m_textMessage=%1]").arg(TextMessage().toString())},
        {"created whose second is no ByteArray", readerOf<TextMessageCreatedEvent>(),
         argsOf([&](ArgList *a) { a->appendByteArray(messageBytes); a->appendInt32(3); }), false,
         QStringLiteral("TextMessageCreatedEvent[m_textMessage=%1]").arg(message.toString()), nullptr,
         argsOf([&](ArgList *a) { a->appendByteArray(messageBytes); a->appendByteArray(QByteArray()); })},
        {"created of undecodable bytes", readerOf<TextMessageCreatedEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray(QByteArray::fromHex("0805")); }), true,
         QStringLiteral("TextMessageCreatedEvent[Null]"), "Wrong args:"},
        {"updated without arguments", readerOf<TextMessageUpdatedEvent>(), ArgList(), true,
         QStringLiteral("TextMessageUpdatedEvent[Null]"), "Wrong args:"},
        {"updated", readerOf<TextMessageUpdatedEvent>(),
         argsOf([&](ArgList *a) { a->appendByteArray(messageBytes); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("TextMessageUpdatedEvent[m_textMessage=%1]").arg(message.toString())},
        {"deleted", readerOf<TextMessageDeletedEvent>(),
         argsOf([](ArgList *a) { a->appendInt64(41); a->appendInt64(42); }), false,
         QStringLiteral("TextMessageDeletedEvent[m_textMessageId=41]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt64(41); })},
        {"deleted as Int32", readerOf<TextMessageDeletedEvent>(), argsOf([](ArgList *a) { a->appendInt32(41); }),
         true, QStringLiteral("TextMessageDeletedEvent[Null]"), "Wrong args:"},
        // TypingStateBroadcast: the fourth is optional and written only when not -1.
        {"typing of three", readerOf<TypingStateBroadcast>(), argsOf([](ArgList *a) {
             // Three elements suffice; the missing editing id reads as -1.
             a->appendInt64(7); a->appendInt64(11); a->appendBool(true);
         }),
         false,
         QStringLiteral("TypingStateBroadcast[m_userId=7, m_roomId=11, m_isTyping=true, m_editingTextMessageId=-1]")},
        {"typing of four", readerOf<TypingStateBroadcast>(), argsOf([](ArgList *a) {
             // A fourth Int64 is taken as the editing message id.
             a->appendInt64(7); a->appendInt64(11); a->appendBool(false); a->appendInt64(41);
         }),
         false,
         QStringLiteral("TypingStateBroadcast[m_userId=7, m_roomId=11, m_isTyping=false, m_editingTextMessageId=41]")},
        {"typing of four, the fourth -1", readerOf<TypingStateBroadcast>(), argsOf([](ArgList *a) {
             // An explicit -1 reads like a missing fourth element, and the written form below has
             // only three elements.
             a->appendInt64(7); a->appendInt64(11); a->appendBool(false); a->appendInt64(-1);
         }),
         false,
         QStringLiteral("TypingStateBroadcast[m_userId=7, m_roomId=11, m_isTyping=false, m_editingTextMessageId=-1]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt64(7); a->appendInt64(11); a->appendBool(false); })},
        {"typing whose fourth is an Int32", readerOf<TypingStateBroadcast>(), argsOf([](ArgList *a) {
             // The optional fourth element must still be an Int64; an Int32 41 nulls the
             // broadcast.
             a->appendInt64(7); a->appendInt64(11); a->appendBool(true); a->appendInt32(41);
         }),
         true, QStringLiteral("TypingStateBroadcast[Null]"), "Wrong args:"},
        {"typing whose third is an Int8", readerOf<TypingStateBroadcast>(), argsOf([](ArgList *a) {
             // isTyping must be a Bool; an Int8 1 is not accepted in its place.
             a->appendInt64(7); a->appendInt64(11); a->appendInt8(1);
         }),
         true, QStringLiteral("TypingStateBroadcast[Null]"), "Wrong args:"},
        // BroadcastTextMessageRequest: recipients never fail the request.
        {"broadcast", readerOf<BroadcastTextMessageRequest>(), argsOf([&](ArgList *a) {
             // Request id, recipients as a serialized byte array, type, markup, text and
             // properties. The recipients print as the sample's own debug text.
             a->appendInt32(5); a->appendByteArray(recipientBytes); a->appendInt16(256); a->appendInt8(4);
             a->appendString(QStringLiteral("hi")); a->appendByteArray(blob);
         }),
         false, broadcastText.arg(text_message_message_samples::sampleRecipients().toString())},
        {"broadcast to undecodable recipients", readerOf<BroadcastTextMessageRequest>(), argsOf([&](ArgList *a) {
             // Recipient bytes that do not decode leave the request non-null with default
             // recipients, logging a line containing Cannot. The request then writes an empty
             // recipients array, and a Wrong args line is expected as the row's last field.
             a->appendInt32(5); a->appendByteArray(QByteArray::fromHex("0605")); a->appendInt16(256);
             a->appendInt8(4); a->appendString(QStringLiteral("hi")); a->appendByteArray(blob);
         }),
         false, broadcastText.arg(TextMessageBroadcastRecipients().toString()), "Cannot",
         argsOf([&](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt16(256); a->appendInt8(4);
             a->appendString(QStringLiteral("hi")); a->appendByteArray(blob);
         }),
         "Wrong args:"},
        {"broadcast to empty recipients", readerOf<BroadcastTextMessageRequest>(), argsOf([&](ArgList *a) {
             // An empty recipients array reads as default recipients with no log, which is the
             // form the undecodable case writes back.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt16(256); a->appendInt8(4);
             a->appendString(QStringLiteral("hi")); a->appendByteArray(blob);
         }),
         false, broadcastText.arg(TextMessageBroadcastRecipients().toString())},
        {"broadcast without properties", readerOf<BroadcastTextMessageRequest>(), argsOf([&](ArgList *a) {
             // Properties are required here as well.
             a->appendInt32(5); a->appendByteArray(recipientBytes); a->appendInt16(256); a->appendInt8(4);
             a->appendString(QStringLiteral("hi"));
         }),
         true, QStringLiteral("BroadcastTextMessageRequest[Null]"), "Wrong args:"},
        // ClearChatHistoryRequest: an age of -1 takes the range; prints neither request id nor age.
        {"clear by range", readerOf<ClearChatHistoryRequest>(), argsOf([](ArgList *a) {
             // Request id 5, room 4, age -1, then start 0 and end 86400000. Age -1 selects the
             // range, and 86400000 ms is one day, so the range prints from Jan 1 to Jan 2, 1970.
             a->appendInt32(5); a->appendInt64(4); a->appendInt64(-1); a->appendInt64(0); a->appendInt64(86400000);
         }),
         false,
         QStringLiteral("ClearChatHistoryRequest[m_roomId=4, m_topLevelTextMessageCreatedTimeRange="
                        "Jan 1, 1970 00:00:00 - Jan 2, 1970 00:00:00]")},
        {"clear by age ignores the range", readerOf<ClearChatHistoryRequest>(), argsOf([](ArgList *a) {
             // With age 3600000, the range 7..86400000 is dropped: the request prints 0..0 and
             // writes zeros back, so this range is not sent alongside an age.
             a->appendInt32(5); a->appendInt64(4); a->appendInt64(3600000); a->appendInt64(7);
             a->appendInt64(86400000);
         }),
         false,
         QStringLiteral("ClearChatHistoryRequest[m_roomId=4, m_topLevelTextMessageCreatedTimeRange="
                        "Jan 1, 1970 00:00:00 - Jan 1, 1970 00:00:00]"),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(4); a->appendInt64(3600000); a->appendInt64(0); a->appendInt64(0);
         })},
        {"clear of four", readerOf<ClearChatHistoryRequest>(), argsOf([](ArgList *a) {
             // Without the end of the range, the request is null.
             a->appendInt32(5); a->appendInt64(4); a->appendInt64(-1); a->appendInt64(0);
         }),
         true, QStringLiteral("ClearChatHistoryRequest[Null]"), "Wrong args:"},
        // The responses without fields of their own.
        {"delete response", readerOf<DeleteTextMessageResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("DeleteTextMessageResponse[m_requestId=5, m_error=%1]").arg(kNoError)},
        {"broadcast response of one", readerOf<BroadcastTextMessageResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true, QStringLiteral("BroadcastTextMessageResponse[Null]"),
         "Wrong args:"},
        {"clear response", readerOf<ClearChatHistoryResponse>(), argsOf([](ArgList *a) {
             // A ResponseError built from text alone carries CommonError, as its printed code
             // shows.
             a->appendInt32(5); a->appendByteArray(ResponseError(QStringLiteral("x")).toByteArray());
         }),
         false,
         QStringLiteral("ClearChatHistoryResponse[m_requestId=5, m_error=ResponseError[m_errorCode.name()=CommonError, "
                        "m_errorText=x]]")},
    };
    // Each row is checked on its own by checkRow.
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

// Create and update responses report -1 as their id when there is no result. This holds after an
// error, when default-constructed, after a failed read, and when built by the error factory.
TEST(TextMessageMessages, IdResponsesCarryMinusOneWithoutResult)
{
    const CreateTextMessageResponse error(5, ResponseError(QStringLiteral("x")));
    EXPECT_EQ(error.createdTextMessageId(), -1);
    // Pins the exact wire bytes of an error response, so a change to its element order or
    // encodings shows here.
    EXPECT_EQ(error.toArgs().toByteArray(),
              QByteArray::fromHex("0605000000" "18080000000201" "1a0100000078" "08ffffffffffffffff"));
    EXPECT_EQ(CreateTextMessageResponse().createdTextMessageId(), -1);
    EXPECT_EQ(UpdateTextMessageResponse().updatedTextMessageId(), -1);
    EXPECT_EQ(UpdateTextMessageResponse(5, ResponseError(QStringLiteral("x"))).updatedTextMessageId(), -1);
    // 0 is a real id and is kept, so only -1 marks a missing result.
    EXPECT_EQ(CreateTextMessageResponse(5, 0).createdTextMessageId(), 0);
    // Building with an id leaves the error equal to a default ResponseError.
    EXPECT_EQ(UpdateTextMessageResponse(5, 41).error(), ResponseError());

    // A read that fails gives the null response, whose id is -1 too.
    LogCapture log;
    // Reading an empty list fails, with the log lines going to the capture, and gives the null
    // response, still with id -1.
    EXPECT_EQ(UpdateTextMessageResponse::fromArgs(ArgList()).updatedTextMessageId(), -1);

    // The factory's answers to refused requests.
    const ResponseError denied(QStringLiteral("Permission denied."));
    // The factory answers a refused create with a CreateTextMessageResponse carrying the request's
    // id 8 and the given error.
    const QSharedPointer<Response> created = NetworkMessage::createErrorResponse(
        CreateTextMessageRequest(8, 11, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QString(), QByteArray()),
        denied);
    ASSERT_FALSE(created.isNull());
    // The static_cast depends on the factory having built that class. ASSERT_FALSE above stops the
    // test before a null pointer is dereferenced.
    EXPECT_EQ(static_cast<const CreateTextMessageResponse &>(*created).createdTextMessageId(), -1);
    EXPECT_EQ(created->requestId(), 8);
    const QSharedPointer<Response> updated = NetworkMessage::createErrorResponse(
        UpdateTextMessageRequest(8, 41, TextMessageType::Regular, TextMarkupType::TextPlain, QString(), QByteArray()),
        denied);
    ASSERT_FALSE(updated.isNull());
    EXPECT_EQ(static_cast<const UpdateTextMessageResponse &>(*updated).updatedTextMessageId(), -1);
    EXPECT_EQ(updated->error(), denied);
}

TEST(TextMessageMessages, TypingStateWritesTheEditedIdOnlyWhenThereIsOne)
{
    // The expected bytes are the three-element form: an editing id of -1 is not written.
    EXPECT_EQ(TypingStateBroadcast(5, 6, true, -1).toArgs().toByteArray(),
              QByteArray::fromHex("080500000000000000" "080600000000000000" "0101"));
    // 0 is a real editing id, so it is written as a fourth element.
    EXPECT_EQ(TypingStateBroadcast(5, 6, true, 0).toArgs().count(), 4);
    LogCapture log;
    const TypingStateBroadcast null = TypingStateBroadcast::fromArgs(ArgList());
    EXPECT_TRUE(null.isNull());
    // A failed read gives zero fields, not -1, so a null broadcast differs from a valid
    // three-element one, whose editing id reads as -1.
    EXPECT_EQ(null.editingTextMessageId(), 0);
    EXPECT_EQ(null.userId(), 0);
    EXPECT_FALSE(null.isTyping());
}

TEST(TextMessageMessages, EventsOfANullMessage)
{
    // The server core builds events from stored messages; a null one still
    // writes its two elements, both empty.
    const TextMessageCreatedEvent created{TextMessage()};
    // The event is not null even though its message is.
    EXPECT_FALSE(created.isNull());
    EXPECT_EQ(created.toArgs().toByteArray(), QByteArray::fromHex("1800000000" "1800000000"));
    // An updated event reads a created event's arguments, as both share one layout. The empty
    // first element reads back as a null TextMessage rather than failing.
    const TextMessageUpdatedEvent read = TextMessageUpdatedEvent::fromArgs(created.toArgs());
    EXPECT_FALSE(read.isNull());
    EXPECT_TRUE(read.textMessage().isNull());
}

TEST(TextMessageMessages, BroadcastRecipientsAreReadBack)
{
    // Entry 10 of filledMessages is the BroadcastTextMessageRequest. Its recipients go through
    // toArgs as a serialized byte array and are decoded again here.
    const BroadcastTextMessageRequest request =
        BroadcastTextMessageRequest::fromArgs(text_message_message_samples::filledMessages().at(10)->toArgs());
    ASSERT_FALSE(request.isNull());
    // The ids come back in the given order 9, 3, not sorted.
    EXPECT_EQ(request.recipients().userIdsToSendTo(), (QList<qint64>{9, 3}));
    EXPECT_TRUE(request.recipients().isSendToAllRooms());
    // The blob is no properties form, and the request must still return it byte for byte.
    EXPECT_EQ(request.properties(), text_message_message_samples::samplePropertiesBlob());
}

TEST(ClearChatHistoryRequest, TimeRangeToClear)
{
    // Taken before building the requests, so the computed end can be bounded by before and after.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    {
        LogCapture log;
        // Age 0 clears everything up to now: the range runs from 0 to the current time.
        const TimeRange byAge = ClearChatHistoryRequest(5, 4, 0).toLocalTimeTopLevelTextMessageCreatedTimeRange();
        // Age one hour moves the end back by 3600000 ms. If the clock reads T, the end is T -
        // 3600000, which the checks bound from both sides.
        const TimeRange byHourAge =
            ClearChatHistoryRequest(5, 4, 3600000).toLocalTimeTopLevelTextMessageCreatedTimeRange();
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        EXPECT_FALSE(byAge.isNull());
        EXPECT_EQ(byAge.startUtcMillis(), 0);
        EXPECT_GE(byAge.endUtcMillis(), before);
        EXPECT_LE(byAge.endUtcMillis(), after);
        EXPECT_EQ(byHourAge.startUtcMillis(), 0);
        EXPECT_GE(byHourAge.endUtcMillis(), before - 3600000);
        EXPECT_LE(byHourAge.endUtcMillis(), after - 3600000);
        // Valid ages produce no log.
        EXPECT_TRUE(log.messages().isEmpty());
    }

    // The age form writes 0 and 0 for the range; age -1 with 0 and 0 reads as
    // the range 0..0, which is not null.
    const ClearChatHistoryRequest byAge(5, 4, 3600000);
    // The age form writes the request id, room and age, then 0 and 0 in place of the range.
    ArgList expected;
    expected.appendInt32(5);
    expected.appendInt64(4);
    expected.appendInt64(3600000);
    expected.appendInt64(0);
    expected.appendInt64(0);
    EXPECT_EQ(byAge.toArgs().toByteArray(), expected.toByteArray());
    // A request built by age keeps no range of its own.
    EXPECT_TRUE(byAge.topLevelTextMessageCreatedTimeRange().isNull());
    ArgList zeroRange;
    zeroRange.appendInt32(5);
    zeroRange.appendInt64(4);
    zeroRange.appendInt64(-1);
    zeroRange.appendInt64(0);
    zeroRange.appendInt64(0);
    // Age -1 with a 0..0 range reads as the range form. 0..0 counts as a real range, not a null
    // one.
    const ClearChatHistoryRequest byZeroRange = ClearChatHistoryRequest::fromArgs(zeroRange);
    EXPECT_FALSE(byZeroRange.isNull());
    EXPECT_EQ(byZeroRange.olderThanMillis(), -1);
    const TimeRange zero = byZeroRange.toLocalTimeTopLevelTextMessageCreatedTimeRange();
    EXPECT_FALSE(zero.isNull());
    EXPECT_EQ(zero.startUtcMillis(), 0);
    EXPECT_EQ(zero.endUtcMillis(), 0);
    // The range form returns its range unchanged, here 1000..2000.
    const TimeRange range =
        ClearChatHistoryRequest(5, 4, TimeRange(1000, 2000)).toLocalTimeTopLevelTextMessageCreatedTimeRange();
    EXPECT_EQ(range.startUtcMillis(), 1000);
    EXPECT_EQ(range.endUtcMillis(), 2000);

    // No usable source of truth: a null range, with the reason in the log.
    const struct
    {
        const char *name;
        ClearChatHistoryRequest request;
        // Null where no log line is expected.
        const char *log;
    } refused[] = {
        {"age -1 without range", ClearChatHistoryRequest(5, 4, qint64(-1)), "No source of truth"},
        {"null range", ClearChatHistoryRequest(5, 4, TimeRange()), "No source of truth"},
        {"age -2", ClearChatHistoryRequest(5, 4, qint64(-2)), "Wrong m_olderThanMillis: -2"},
        {"lowest age", ClearChatHistoryRequest(5, 4, std::numeric_limits<qint64>::min()),
         "Wrong m_olderThanMillis: -9223372036854775808"},
        {"null request", ClearChatHistoryRequest(), nullptr},
    };
    // Each case must yield a null range; the qint64 casts choose the age constructor over the
    // TimeRange one. When a log text is given it must appear as a critical message; otherwise
    // nothing may be logged, as for the null request.
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_TRUE(c.request.toLocalTimeTopLevelTextMessageCreatedTimeRange().isNull());
        if (c.log) {
            EXPECT_TRUE(log.contains(QtCriticalMsg, QString::fromLatin1(c.log)));
        } else {
            EXPECT_TRUE(log.messages().isEmpty());
        }
    }

    // An age below -1 from the wire still reads (the request processing
    // refuses it through the null range) and writes back as sent.
    ArgList negativeAge = expected;
    // Drops age, start and end from the age form's arguments, so that -5 and a zero range can
    // replace them.
    negativeAge.removeLast();
    negativeAge.removeLast();
    negativeAge.removeLast();
    negativeAge.appendInt64(-5);
    negativeAge.appendInt64(0);
    negativeAge.appendInt64(0);
    // A read age below -1 is accepted, and the request is not null.
    const ClearChatHistoryRequest readNegative = ClearChatHistoryRequest::fromArgs(negativeAge);
    EXPECT_FALSE(readNegative.isNull());
    // The age -5 is written back unchanged.
    EXPECT_EQ(readNegative.toArgs().toByteArray(), negativeAge.toByteArray());
}

// Reading rules for the text message property requests and their responses, checked through the
// same Row table.
TEST(TextMessagePropertyMessages, ReadingRules)
{
    // Arguments for the read timestamps request: request id 5, then the ids list and the
    // timestamps list.
    const auto readTimestamps = [](const QList<qint64> &ids, const QList<qint64> &times) {
        return argsOf([&](ArgList *a) { a->appendInt32(5); a->appendInt64List(ids); a->appendInt64List(times); });
    };
    // Arguments of the one-value requests: request id 5, the message id, then whatever appendValue
    // adds.
    const auto oneValue = [](qint64 textMessageId, const std::function<void(ArgList *)> &appendValue) {
        return argsOf([&](ArgList *a) { a->appendInt32(5); a->appendInt64(textMessageId); appendValue(a); });
    };
    // The rows show the enum wire values. Priority 0 is Blocker, and an unknown 9 falls back to
    // Normal, written as 3. Issue type 7 is MergeRequest. Issue status 7 is Declined, and an
    // unknown 6 falls back to Backlog, written as 1. A one-value request that fails to read prints
    // request id 0, message -1 and its default value, such as Task or Backlog. Assignees are read
    // as a set, so 7, 3, 7 comes back as {3,7}.
    const Row rows[] = {
        // SetTextMessagesReadTimestampsRequest: by position, times optional, the size rule.
        {"read times of two", readerOf<SetTextMessagesReadTimestampsRequest>(), argsOf([](ArgList *a) {
             // Without a timestamps list, the request reads with zero timestamps and writes an
             // empty list back. A non-empty list must match the ids in size, so 2 ids with 1 time
             // and 0 ids with 1 time are both refused.
             a->appendInt32(5); a->appendInt64List({41, 40});
         }),
         false,
         QStringLiteral("SetTextMessagesReadTimestampsRequest[requestId()=5, m_textMessageIds.size()=2, "
                        "m_readTimestamps.size()=0]"),
         nullptr, readTimestamps({41, 40}, {})},
        {"read times", readerOf<SetTextMessagesReadTimestampsRequest>(), readTimestamps({41, 40}, {100, 200}), false,
         QStringLiteral("SetTextMessagesReadTimestampsRequest[requestId()=5, m_textMessageIds.size()=2, "
                        "m_readTimestamps.size()=2]")},
        {"one id without times", readerOf<SetTextMessagesReadTimestampsRequest>(), readTimestamps({41}, {}), false,
         QStringLiteral("SetTextMessagesReadTimestampsRequest[requestId()=5, m_textMessageIds.size()=1, "
                        "m_readTimestamps.size()=0]")},
        {"two ids, one time", readerOf<SetTextMessagesReadTimestampsRequest>(), readTimestamps({1, 2}, {5}), true,
         QStringLiteral("SetTextMessagesReadTimestampsRequest[Null]"), "Wrong readTimestamps size", std::nullopt,
         "Wrong args:"},
        {"no ids, one time", readerOf<SetTextMessagesReadTimestampsRequest>(), readTimestamps({}, {5}), true,
         QStringLiteral("SetTextMessagesReadTimestampsRequest[Null]"), "Wrong readTimestamps size", std::nullopt,
         "Wrong args:"},
        {"times as Int64", readerOf<SetTextMessagesReadTimestampsRequest>(), argsOf([](ArgList *a) {
             // The timestamps must come as a list; a single Int64 nulls the request.
             a->appendInt32(5); a->appendInt64List({41}); a->appendInt64(100);
         }),
         true, QStringLiteral("SetTextMessagesReadTimestampsRequest[Null]"), "Wrong args:"},
        {"ids missing", readerOf<SetTextMessagesReadTimestampsRequest>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         true, QStringLiteral("SetTextMessagesReadTimestampsRequest[Null]"), "Wrong args:"},
        // SetIssueAssigneesRequest: a set.
        {"assignees 7, 3, 7", readerOf<SetIssueAssigneesRequest>(),
         oneValue(41, [](ArgList *a) { a->appendInt64List({7, 3, 7}); }), false,
         QStringLiteral("SetIssueAssigneesRequest[requestId()=5, m_textMessageId=41, m_issueAssigneesUserIds={3,7}]"),
         nullptr, oneValue(41, [](ArgList *a) { a->appendInt64List({3, 7}); })},
        {"no assignees", readerOf<SetIssueAssigneesRequest>(), oneValue(41, [](ArgList *a) { a->appendInt64List({}); }),
         false,
         QStringLiteral("SetIssueAssigneesRequest[requestId()=5, m_textMessageId=41, m_issueAssigneesUserIds={}]")},
        {"assignees missing", readerOf<SetIssueAssigneesRequest>(), oneValue(41, [](ArgList *) {}), true,
         QStringLiteral("SetIssueAssigneesRequest[Null]"), "Wrong args:"},
        // The one-value requests: no null marker; a null one has message -1.
        {"reaction", readerOf<SetTextMessageUserReactionRequest>(),
         oneValue(41, [](ArgList *a) { a->appendString(QStringLiteral("👍")); }), false,
         QStringLiteral("SetTextMessageUserReactionRequest[m_requestId=5, m_textMessageId=41, "
                        "m_reactionUnicodeText=👍]")},
        {"reaction removed", readerOf<SetTextMessageUserReactionRequest>(),
         oneValue(41, [](ArgList *a) { a->appendString(QString()); }), false,
         QStringLiteral("SetTextMessageUserReactionRequest[m_requestId=5, m_textMessageId=41, m_reactionUnicodeText=]")},
        {"reaction missing", readerOf<SetTextMessageUserReactionRequest>(), oneValue(41, [](ArgList *) {}), true,
         QStringLiteral("SetTextMessageUserReactionRequest[m_requestId=0, m_textMessageId=-1, m_reactionUnicodeText=]"),
         "Wrong args:"},
        {"type 1", readerOf<SetTextMessageTypeRequest>(), oneValue(41, [](ArgList *a) { a->appendInt16(1); }), false,
         QStringLiteral("SetTextMessageTypeRequest[requestId()=5, m_textMessageId=41, m_textMessageType.name()=Regular]"),
         "Unexpected value: 1", oneValue(41, [](ArgList *a) { a->appendInt16(0); })},
        {"type 256", readerOf<SetTextMessageTypeRequest>(), oneValue(41, [](ArgList *a) { a->appendInt16(256); }),
         false,
         QStringLiteral("SetTextMessageTypeRequest[requestId()=5, m_textMessageId=41, m_textMessageType.name()=Issue]")},
        {"type as Int8", readerOf<SetTextMessageTypeRequest>(), oneValue(41, [](ArgList *a) { a->appendInt8(0); }),
         true,
         QStringLiteral("SetTextMessageTypeRequest[requestId()=0, m_textMessageId=-1, m_textMessageType.name()=Regular]"),
         "Wrong args:"},
        {"priority 9", readerOf<SetTextMessagePriorityRequest>(), oneValue(41, [](ArgList *a) { a->appendInt8(9); }),
         false,
         QStringLiteral("SetTextMessagePriorityRequest[requestId()=5, m_textMessageId=41, "
                        "m_textMessagePriority.name()=Normal]"),
         "Unexpected value: 9", oneValue(41, [](ArgList *a) { a->appendInt8(3); })},
        {"priority 0", readerOf<SetTextMessagePriorityRequest>(), oneValue(41, [](ArgList *a) { a->appendInt8(0); }),
         false,
         QStringLiteral("SetTextMessagePriorityRequest[requestId()=5, m_textMessageId=41, "
                        "m_textMessagePriority.name()=Blocker]")},
        {"issue type as Int16", readerOf<SetIssueTypeRequest>(), oneValue(41, [](ArgList *a) { a->appendInt16(2); }),
         true, QStringLiteral("SetIssueTypeRequest[requestId()=0, m_textMessageId=-1, m_issueType.name()=Task]"),
         "Wrong args:"},
        {"issue type 7", readerOf<SetIssueTypeRequest>(), oneValue(41, [](ArgList *a) { a->appendInt8(7); }), false,
         QStringLiteral("SetIssueTypeRequest[requestId()=5, m_textMessageId=41, m_issueType.name()=MergeRequest]")},
        {"issue status 6", readerOf<SetIssueStatusRequest>(), oneValue(41, [](ArgList *a) { a->appendInt8(6); }),
         false,
         QStringLiteral("SetIssueStatusRequest[requestId()=5, m_textMessageId=41, m_issueStatus.name()=Backlog]"),
         "Unexpected value: 6", oneValue(41, [](ArgList *a) { a->appendInt8(1); })},
        {"issue status 7", readerOf<SetIssueStatusRequest>(), oneValue(41, [](ArgList *a) { a->appendInt8(7); }),
         false,
         QStringLiteral("SetIssueStatusRequest[requestId()=5, m_textMessageId=41, m_issueStatus.name()=Declined]")},
        {"issue status without message", readerOf<SetIssueStatusRequest>(), argsOf([](ArgList *a) {
             // An Int8 where the message id belongs nulls the request.
             a->appendInt32(5); a->appendInt8(2);
         }),
         true,
         QStringLiteral("SetIssueStatusRequest[requestId()=0, m_textMessageId=-1, m_issueStatus.name()=Backlog]"),
         "Wrong args:"},
        // The responses without fields of their own.
        {"read times response", readerOf<SetTextMessagesReadTimestampsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SetTextMessagesReadTimestampsResponse[m_requestId=5, m_error=%1]").arg(kNoError)},
        {"meeting response of one", readerOf<SetMeetingDateTimeDurationResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true,
         QStringLiteral("SetMeetingDateTimeDurationResponse[Null]"), "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

// The meeting request carries its DateTimeDuration as a byte array that must hold a full value; a
// short or missing one nulls the request.
TEST(TextMessagePropertyMessages, MeetingTimeMustHoldAValue)
{
    // The debug text shows the start as a local time.
    const TextMessageTestTimeZone zone("XST-3");
    // Request id 5, message 41, then the given bytes as the serialized DateTimeDuration.
    const auto meeting = [](const QByteArray &bytes) {
        return argsOf([&](ArgList *a) { a->appendInt32(5); a->appendInt64(41); a->appendByteArray(bytes); });
    };
    // The text of a failed read: request id 0, message -1 and a null DateTimeDuration.
    const QString nullText = QStringLiteral("SetMeetingDateTimeDurationRequest[requestId()=0, m_textMessageId=-1, "
                                            "m_meetingDateTimeDuration.toDebugString()=DateTimeDuration[Null]]");
    // 16 zero bytes are a real value, time 0 and duration 0. Under the POSIX zone XST-3, three
    // hours ahead of UTC, time 0 prints as 03:00 local. 15 bytes are refused with a serializedForm
    // length log, and an empty array or a String is refused with Wrong args.
    const Row rows[] = {
        {"16 zero bytes", readerOf<SetMeetingDateTimeDurationRequest>(), meeting(QByteArray(16, '\0')), false,
         QStringLiteral("SetMeetingDateTimeDurationRequest[requestId()=5, m_textMessageId=41, "
                        "m_meetingDateTimeDuration.toDebugString()=DateTimeDuration[m_dateTimeUtcMillis=0 "
                        "(Thu Jan 1 03:00:00 1970), m_durationMillis=0]]")},
        {"empty", readerOf<SetMeetingDateTimeDurationRequest>(), meeting(QByteArray()), true, nullText, "Wrong args:"},
        {"15 bytes", readerOf<SetMeetingDateTimeDurationRequest>(), meeting(QByteArray(15, '\0')), true, nullText,
         "Wrong serializedForm.length()"},
        {"as String", readerOf<SetMeetingDateTimeDurationRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(41); a->appendString(QString());
         }),
         true, nullText, "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);

    // Reads the 15-byte form directly to check that the refused request holds a null
    // DateTimeDuration.
    LogCapture log;
    const SetMeetingDateTimeDurationRequest refused =
        SetMeetingDateTimeDurationRequest::fromArgs(meeting(QByteArray(15, '\0')));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Wrong args:")));
    EXPECT_TRUE(refused.meetingDateTimeDuration().isNull());
    const SetMeetingDateTimeDurationRequest read =
        SetMeetingDateTimeDurationRequest::fromArgs(meeting(DateTimeDuration(1700000000000, 3600000).toByteArray()));
    EXPECT_EQ(read.meetingDateTimeDuration(), DateTimeDuration(1700000000000, 3600000));
}

// For each refused property request and for a delete request, createErrorResponse returns the
// matching response class, identified by its type number, with the request id and the error.
TEST(TextMessagePropertyMessages, ErrorResponsesOfTheFactory)
{
    const ResponseError denied(QStringLiteral("Permission denied."));
    const struct
    {
        std::shared_ptr<Request> request;
        // The expected NetworkMessageType value of the response, compared through toInt.
        int responseType;
    } cases[] = {
        {std::make_shared<SetTextMessagesReadTimestampsRequest>(8, QList<qint64>{1}, QList<qint64>{}), 233},
        {std::make_shared<SetIssueAssigneesRequest>(8, 41, FlatSet<qint64>{3}), 265},
        {std::make_shared<SetTextMessageUserReactionRequest>(8, 41, QStringLiteral("x")), 275},
        {std::make_shared<SetTextMessageTypeRequest>(8, 41, TextMessageType::Issue), 277},
        {std::make_shared<SetTextMessagePriorityRequest>(8, 41, TextMessagePriority::Low), 279},
        {std::make_shared<SetIssueTypeRequest>(8, 41, IssueType::Bug), 281},
        {std::make_shared<SetIssueStatusRequest>(8, 41, IssueStatus::Done), 283},
        {std::make_shared<SetMeetingDateTimeDurationRequest>(8, 41, DateTimeDuration(0, 0)), 285},
        {std::make_shared<DeleteTextMessageRequest>(8, 41), 203},
    };
    for (const auto &c : cases) {
        // Names the request type in a failure message, so a failing case can be told apart.
        SCOPED_TRACE(c.request->type().name().toStdString());
        const QSharedPointer<Response> response = NetworkMessage::createErrorResponse(*c.request, denied);
        ASSERT_FALSE(response.isNull());
        EXPECT_EQ(response->type().toInt(), c.responseType);
        EXPECT_EQ(response->requestId(), 8);
        EXPECT_EQ(response->error(), denied);
    }
    // Broadcasts and history clearing are refused with a ServerErrorEvent.
    EXPECT_TRUE(NetworkMessage::createErrorResponse(ClearChatHistoryRequest(8, 4, qint64(0)), denied).isNull());
    // For broadcasts, as for history clearing, the factory returns null.
    EXPECT_TRUE(NetworkMessage::createErrorResponse(
                    BroadcastTextMessageRequest(8, TextMessageBroadcastRecipients(), TextMessageType::Regular,
                                                TextMarkupType::TextPlain, QString(), QByteArray()),
                    denied)
                    .isNull());
}

// Every class of these messages, filled and null: fromArgs of toArgs, the
// byte form and the clone give the same class, arguments and text.
TEST(TextMessageMessages, EveryClassRoundTrips)
{
    // UTC0 fixes the zone so that the debug texts which include local times read the same on any
    // machine.
    const TextMessageTestTimeZone zone("UTC0");
    QList<std::shared_ptr<NetworkMessage>> all = text_message_message_samples::filledMessages();
    // Entries before this index are the filled samples; the rest are the null ones.
    const qsizetype filledCount = all.size();
    all += text_message_message_samples::nullMessages();
    // Each list holds the 30 classes, so a class added to one list and not the other breaks these
    // counts.
    EXPECT_EQ(filledCount, 30);
    EXPECT_EQ(all.size(), 60);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const NetworkMessage &message = *all.at(i);
        SCOPED_TRACE(message.toString().toStdString());
        const bool isFilled = i < filledCount;
        // The sample lists must agree with isNull: the filled ones are not null and the null ones
        // are.
        EXPECT_EQ(message.isNull(), !isFilled);
        LogCapture log;
        // clone must keep the dynamic class, not just the arguments, hence the class name check.
        const std::unique_ptr<NetworkMessage> copy(message.clone());
        ASSERT_TRUE(copy);
        EXPECT_EQ(network_message_samples::className(*copy), network_message_samples::className(message));
        EXPECT_EQ(copy->toArgs().toByteArray(), message.toArgs().toByteArray());
        EXPECT_EQ(copy->toString(), message.toString());
        // Only the filled samples go through the byte form.
        if (isFilled) {
            // Both with and without compression allowed, createFromByteArray must rebuild the same
            // class from the bytes alone.
            for (bool allowCompression : {false, true}) {
                const std::unique_ptr<NetworkMessage> read(
                    NetworkMessage::createFromByteArray(message.toByteArray(allowCompression)));
                ASSERT_TRUE(read);
                EXPECT_EQ(network_message_samples::className(*read), network_message_samples::className(message));
                EXPECT_EQ(read->toArgs().toByteArray(), message.toArgs().toByteArray());
                EXPECT_EQ(read->toString(), message.toString());
            }
        }
        // No sample may log anything; on failure the captured lines are printed.
        EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
    }
}

// fromArgs of each class directly, so that a class whose fromArgs reads
// another class's layout shows even where the bytes happen to agree.
template<typename Message>
void expectFromArgsRoundTrip(const Message &message)
{
    SCOPED_TRACE(message.toString().toStdString());
    LogCapture log;
    const Message read = Message::fromArgs(message.toArgs());
    EXPECT_FALSE(read.isNull());
    // Compares both the written bytes and the debug text, so a field dropped or defaulted on the
    // read shows in either.
    EXPECT_EQ(read.toArgs().toByteArray(), message.toArgs().toByteArray());
    EXPECT_EQ(read.toString(), message.toString());
    // A read that only succeeds by falling back to a default still logs, and so fails here.
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(TextMessageMessages, FromArgsOfToArgs)
{
    // Fixes the zone as in EveryClassRoundTrips.
    const TextMessageTestTimeZone zone("UTC0");
    using namespace text_message_message_samples;
    for (const auto &message : filledMessages()) {
        // Dispatches on the type number to cast each sample to its concrete class; the cast relies
        // on type() naming the sample's own class.
        switch (message->type().toInt()) {
#define TEXT_MESSAGE_MESSAGES_TEST_CASE(Name)                                  \
    case NetworkMessageType::Name:                                             \
        expectFromArgsRoundTrip(static_cast<const Name &>(*message));          \
        break;
            // One case per class of filledMessages; a class without a case falls to the default
            // and fails.
            TEXT_MESSAGE_MESSAGES_TEST_CASE(CreateTextMessageRequest)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(CreateTextMessageResponse)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(UpdateTextMessageRequest)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(UpdateTextMessageResponse)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(DeleteTextMessageRequest)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(DeleteTextMessageResponse)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(TextMessageCreatedEvent)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(TextMessageUpdatedEvent)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(TextMessageDeletedEvent)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(TypingStateBroadcast)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(BroadcastTextMessageRequest)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(BroadcastTextMessageResponse)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(ClearChatHistoryRequest)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(ClearChatHistoryResponse)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetTextMessagesReadTimestampsRequest)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetTextMessagesReadTimestampsResponse)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetIssueAssigneesRequest)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetIssueAssigneesResponse)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetTextMessageUserReactionRequest)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetTextMessageUserReactionResponse)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetTextMessageTypeRequest)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetTextMessageTypeResponse)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetTextMessagePriorityRequest)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetTextMessagePriorityResponse)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetIssueTypeRequest)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetIssueTypeResponse)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetIssueStatusRequest)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetIssueStatusResponse)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetMeetingDateTimeDurationRequest)
            TEXT_MESSAGE_MESSAGES_TEST_CASE(SetMeetingDateTimeDurationResponse)
#undef TEXT_MESSAGE_MESSAGES_TEST_CASE
        default:
            ADD_FAILURE() << "no case for " << message->type().name().toStdString();
        }
    }
}

} // namespace client_server_protocol::text_message_messages_test
