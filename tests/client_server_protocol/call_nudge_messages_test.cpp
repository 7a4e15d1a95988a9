/*
 * Checks how the call and nudge messages are read from and written to an ArgList. ReadingRules and
 * the per-response loop hand rows to message_row_check::checkRow, which compares each read with
 * the expected text, Null flag, log line and written-back args. WhatTravels pins bytes and the
 * Wrong args: log line, and CallEndReasonNumbersAndNames ties each number to its reason and name
 * and checks how unknown numbers are logged. TokenTextStaysOutOfLogs pins what toLogString leaves
 * out, and LogCapture objects are read for the messages logged after they are made.
 */
#include "media_message_samples.h"
#include "message_row_check.h"
#include "protocol_test_printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace client_server_protocol::call_nudge_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// Text of a default ResponseError, which is what an empty error byte array reads as.
const QString kNoErrorText = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");
// A two-byte call id. Messages print call ids as hex, so this one shows as 01ab.
const QByteArray kCallId = QByteArray::fromHex("01ab");

TEST(CallNudgeMessages, ReadingRules)
{
    // Rows ending in an extra string name text that must stay out of the log. The token rows keep
    // the token text and a number from the token's bytes out of the Wrong args: line, and the 0xFF
    // reason row expects the signed -1 rather than 255.
    const Row rows[] = {
        // StartCallRequest: by index, four elements.
        {"start", readerOf<StartCallRequest>(), argsOf([](ArgList *a) {
             // Read by index: the request id as Int32, the call id as ByteArray, then the room id
             // and callee as Int64.
             a->appendInt32(5); a->appendByteArray(kCallId); a->appendInt64(12); a->appendInt64(7);
         }),
         false, QStringLiteral("StartCallRequest[requestId()=5, m_callId=01ab, m_roomId=12, m_calleeUserId=7]")},
        {"start with a fifth element", readerOf<StartCallRequest>(), argsOf([](ArgList *a) {
             // A fifth element is ignored, and the message writes back only the four it read.
             a->appendInt32(5); a->appendByteArray(kCallId); a->appendInt64(12); a->appendInt64(7);
             a->appendString(QStringLiteral("more"));
         }),
         false, QStringLiteral("StartCallRequest[requestId()=5, m_callId=01ab, m_roomId=12, m_calleeUserId=7]"),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(kCallId); a->appendInt64(12); a->appendInt64(7);
         })},
        {"start with an empty call id and ids of 0 and less", readerOf<StartCallRequest>(), argsOf([](ArgList *a) {
             // There is no range check: an empty call id, room 0 and callee -3 all read as given.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(0); a->appendInt64(-3);
         }),
         false, QStringLiteral("StartCallRequest[requestId()=5, m_callId=, m_roomId=0, m_calleeUserId=-3]")},
        {"start whose room id is an Int32", readerOf<StartCallRequest>(), argsOf([](ArgList *a) {
             // Types must match exactly. An Int32 room id makes the request Null even though 12
             // fits.
             a->appendInt32(5); a->appendByteArray(kCallId); a->appendInt32(12); a->appendInt64(7);
         }),
         true, QStringLiteral("StartCallRequest[Null]"), "Wrong args:"},
        {"start without callee", readerOf<StartCallRequest>(), argsOf([](ArgList *a) {
             // Three of four elements, so the request is refused.
             a->appendInt32(5); a->appendByteArray(kCallId); a->appendInt64(12);
         }),
         true, QStringLiteral("StartCallRequest[Null]"), "Wrong args:"},
        // EndCallRequest and AcceptCallRequest: request id and call id.
        {"end", readerOf<EndCallRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(kCallId); }), false,
         QStringLiteral("EndCallRequest[requestId()=5, m_callId=01ab]")},
        {"end whose call id is a String", readerOf<EndCallRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("01ab")); }), true,
         QStringLiteral("EndCallRequest[Null]"), "Wrong args:"},
        {"accept with one more", readerOf<AcceptCallRequest>(), argsOf([](ArgList *a) {
             // AcceptCallRequest reads only two elements, and the Int64 after them is dropped on
             // write-back.
             a->appendInt32(5); a->appendByteArray(kCallId); a->appendInt64(1);
         }),
         false, QStringLiteral("AcceptCallRequest[requestId()=5, m_callId=01ab]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(kCallId); })},
        {"accept without call id", readerOf<AcceptCallRequest>(), argsOf([](ArgList *a) { a->appendInt32(5); }), true,
         QStringLiteral("AcceptCallRequest[Null]"), "Wrong args:"},
        // SetVoIPDeviceTokenRequest: the token never reaches a log line.
        {"token", readerOf<SetVoIPDeviceTokenRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("tok-1")); }), false,
         QStringLiteral("SetVoIPDeviceTokenRequest[requestId()=5, m_voIPDeviceToken=tok-1]")},
        {"empty token", readerOf<SetVoIPDeviceTokenRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QString()); }), false,
         QStringLiteral("SetVoIPDeviceTokenRequest[requestId()=5, m_voIPDeviceToken=]")},
        {"token whose request id is an Int64", readerOf<SetVoIPDeviceTokenRequest>(),
         argsOf([](ArgList *a) { a->appendInt64(5); a->appendString(QStringLiteral("tok-secret")); }), true,
         QStringLiteral("SetVoIPDeviceTokenRequest[Null]"), "Wrong args:", std::nullopt, "tok-secret"},
        {"token as a ByteArray", readerOf<SetVoIPDeviceTokenRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray("tok-secret"); }), true,
         QStringLiteral("SetVoIPDeviceTokenRequest[Null]"), "Wrong args:", std::nullopt, "116"},
        // SendNudgeRequest: in sequence; the users become a sorted set.
        {"nudge 5, 3, 5", readerOf<SendNudgeRequest>(), argsOf([](ArgList *a) {
             // The user ids become a sorted set, so {5, 3, 5} reads as {3, 5}; the room id stays
             // outside that set.
             a->appendInt32(5); a->appendInt64(12); a->appendInt64List({5, 3, 5});
         }),
         false, QStringLiteral("SendNudgeRequest[requestId()=5, m_roomId=12, m_userIds={3,5}]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); a->appendInt64List({3, 5}); })},
        {"nudge nobody", readerOf<SendNudgeRequest>(), argsOf([](ArgList *a) {
             // An empty list is a valid nudge to nobody, unlike a missing list.
             a->appendInt32(5); a->appendInt64(12); a->appendInt64List({});
         }),
         false, QStringLiteral("SendNudgeRequest[requestId()=5, m_roomId=12, m_userIds={}]")},
        {"nudge with users as Int16List", readerOf<SendNudgeRequest>(), argsOf([](ArgList *a) {
             // An Int16List is refused rather than widened to Int64.
             a->appendInt32(5); a->appendInt64(12); a->appendInt16List({3});
         }),
         true, QStringLiteral("SendNudgeRequest[Null]"), "Wrong args:"},
        {"nudge without users", readerOf<SendNudgeRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); }), true,
         QStringLiteral("SendNudgeRequest[Null]"), "Wrong args:"},
        // The events.
        {"incoming", readerOf<IncomingCallEvent>(), argsOf([](ArgList *a) {
             // Unlike the requests, events carry no request id, so the call id comes first.
             a->appendByteArray(kCallId); a->appendInt64(12); a->appendInt64(4);
         }),
         false, QStringLiteral("IncomingCallEvent[m_callId=01ab, m_roomId=12, m_callerUserId=4]")},
        {"incoming whose caller is an Int32", readerOf<IncomingCallEvent>(), argsOf([](ArgList *a) {
             // A caller id written as Int32 is refused, the same way as in the requests.
             a->appendByteArray(kCallId); a->appendInt64(12); a->appendInt32(4);
         }),
         true, QStringLiteral("IncomingCallEvent[Null]"), "Wrong args:"},
        {"accepted with one more", readerOf<CallAcceptedEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray(kCallId); a->appendBool(true); }), false,
         QStringLiteral("CallAcceptedEvent[m_callId=01ab]"), nullptr,
         argsOf([](ArgList *a) { a->appendByteArray(kCallId); })},
        {"accepted of nothing", readerOf<CallAcceptedEvent>(), ArgList(), true, QStringLiteral("CallAcceptedEvent[Null]"),
         "Wrong args:"},
        {"ended unanswered", readerOf<CallEndedEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray(kCallId); a->appendInt8(6); }), false,
         QStringLiteral("CallEndedEvent[m_callId=01ab, m_reason=Unanswered]")},
        {"ended for reason 7", readerOf<CallEndedEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray(kCallId); a->appendInt8(7); }), false,
         QStringLiteral("CallEndedEvent[m_callId=01ab, m_reason=Failed]"), "Unexpected CallEndReason value: 7",
         argsOf([](ArgList *a) { a->appendByteArray(kCallId); a->appendInt8(0); })},
        {"ended for reason byte 0xFF", readerOf<CallEndedEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray(kCallId); a->appendInt8(qint8(-1)); }), false,
         QStringLiteral("CallEndedEvent[m_callId=01ab, m_reason=Failed]"), "Unexpected CallEndReason value: -1",
         argsOf([](ArgList *a) { a->appendByteArray(kCallId); a->appendInt8(0); }), "255"},
        {"ended whose reason is an Int32", readerOf<CallEndedEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray(kCallId); a->appendInt32(2); }), true,
         QStringLiteral("CallEndedEvent[Null]"), "Wrong args:"},
        {"nudge event", readerOf<NudgeEvent>(), argsOf([](ArgList *a) { a->appendInt64(12); a->appendInt64(4); }),
         false, QStringLiteral("NudgeEvent[m_roomId=12, m_senderUserId=4]")},
        {"nudge event without sender", readerOf<NudgeEvent>(), argsOf([](ArgList *a) { a->appendInt64(12); }), true,
         QStringLiteral("NudgeEvent[Null]"), "Wrong args:"},
    };
    // The ended rows show that a reason outside 0 to 6 reads as Failed, logs Unexpected
    // CallEndReason value and so writes back as reason 0. A reason written as Int32, by contrast,
    // makes the whole event Null.
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

// The five responses share one form: the request id and the error's bytes.
TEST(CallNudgeMessages, ResponsesReadTheRequestIdAndTheError)
{
    // Pairs each of the five response types with its reader, so one set of rows covers them all.
    const struct
    {
        const char *name;
        message_row_check::Reader read;
    } responses[] = {
        {"StartCallResponse", readerOf<StartCallResponse>()},
        {"EndCallResponse", readerOf<EndCallResponse>()},
        {"AcceptCallResponse", readerOf<AcceptCallResponse>()},
        {"SetVoIPDeviceTokenResponse", readerOf<SetVoIPDeviceTokenResponse>()},
        {"SendNudgeResponse", readerOf<SendNudgeResponse>()},
    };
    // An error built from text alone reads back with code CommonError and that text.
    const QByteArray denied = ResponseError(QStringLiteral("denied")).toByteArray();
    for (const auto &response : responses) {
        const QString name = QString::fromLatin1(response.name);
        // The same three rows for each response, with its type name filled into the expected text.
        const Row rows[] = {
            {"no error", response.read, argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }),
             false, QStringLiteral("%1[m_requestId=5, m_error=%2]").arg(name, kNoErrorText)},
            {"an error and one more", response.read, argsOf([&](ArgList *a) {
                 // The element after the error is ignored and left out on write-back.
                 a->appendInt32(5); a->appendByteArray(denied); a->appendInt64(1);
             }),
             false,
             QStringLiteral("%1[m_requestId=5, m_error=ResponseError[m_errorCode.name()=CommonError, m_errorText=denied]]")
                 .arg(name),
             nullptr, argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(denied); })},
            {"request id alone", response.read, argsOf([](ArgList *a) { a->appendInt32(5); }), true,
             QStringLiteral("%1[Null]").arg(name), "Wrong args:"},
        };
        // Tags any failure in the rows below with the response's name, since the rows are
        // otherwise alike.
        SCOPED_TRACE(response.name);
        for (const Row &row : rows)
            message_row_check::checkRow(row);
    }
}

// Pins bytes, defaults and the log line of a refused read.
TEST(CallNudgeMessages, WhatTravels)
{
    const CallEndedEvent ended(kCallId, CallEndReason::Unanswered);
    // The call id is written as a count of 2 followed by its two bytes, and the reason as the
    // single byte 06.
    EXPECT_EQ(ended.toArgs().toByteArray(), QByteArray::fromHex("1802000000" "01ab" "0206"));
    EXPECT_EQ(ended.toString(), QStringLiteral("CallEndedEvent[m_callId=01ab, m_reason=Unanswered]"));
    EXPECT_EQ(CallEndedEvent::fromArgs(ended.toArgs()).reason(), CallEndReason::Unanswered);
    // A default CallEndedEvent reports Failed and writes an empty call id with reason 0 instead of
    // failing.
    EXPECT_EQ(CallEndedEvent().reason(), CallEndReason::Failed);
    EXPECT_EQ(CallEndedEvent().toArgs().toByteArray(), QByteArray::fromHex("1800000000" "0200"));

    // A default IncomingCallEvent prints as Null.
    EXPECT_EQ(IncomingCallEvent().toString(), QStringLiteral("IncomingCallEvent[Null]"));
    // The set is written sorted, so {9, 2, 9} travels as the list {2, 9}.
    EXPECT_EQ(SendNudgeRequest(5, 12, FlatSet<qint64>{9, 2, 9}).toArgs().toByteArray(),
              argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(12); a->appendInt64List({2, 9}); })
                  .toByteArray());

    // One line for a refused start, naming the list.
    LogCapture log;
    // A room id sent as Int32 instead of Int64 gives a Null request.
    EXPECT_TRUE(StartCallRequest::fromArgs(argsOf([](ArgList *a) {
                    a->appendInt32(5); a->appendByteArray(kCallId); a->appendInt32(12); a->appendInt64(7);
                })).isNull());
    // The refusal logs exactly one message, and that message names the offending element with its
    // type and value, Int32:12.
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().first().contains(QStringLiteral("Wrong args:")));
    EXPECT_TRUE(log.messages().first().contains(QStringLiteral("Int32:12")));
}

// Ties the numbers 0 to 6 to their reasons and names, and checks that numbers outside that range
// log a critical message.
TEST(CallNudgeMessages, CallEndReasonNumbersAndNames)
{
    const struct
    {
        int number;
        CallEndReason reason;
        const char *name;
    } members[] = {
        {0, CallEndReason::Failed, "Failed"},
        {1, CallEndReason::RemoteEnded, "RemoteEnded"},
        {2, CallEndReason::Canceled, "Canceled"},
        {3, CallEndReason::Declined, "Declined"},
        {4, CallEndReason::AnsweredElsewhere, "AnsweredElsewhere"},
        {5, CallEndReason::DeclinedElsewhere, "DeclinedElsewhere"},
        {6, CallEndReason::Unanswered, "Unanswered"},
    };
    {
        // Scoped to this block so it sees only the valid numbers, which must log nothing.
        LogCapture log;
        for (const auto &member : members) {
            EXPECT_EQ(CallEndReason::fromInt(member.number), member.reason);
            EXPECT_EQ(member.reason.name(), QLatin1String(member.name));
        }
        EXPECT_TRUE(log.messages().isEmpty());
    }
    LogCapture log;
    // An unknown number, here -128, falls back to Failed and logs a critical line.
    EXPECT_EQ(CallEndReason::fromInt(-128), CallEndReason::Failed);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected CallEndReason value: -128")));
    // Constructing from 9 keeps the value. name() returns the number as text and logs Unhandled
    // m_value instead of falling back to Failed.
    EXPECT_EQ(CallEndReason(9).name(), QStringLiteral("9"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unhandled m_value: 9")));
}

TEST(CallNudgeMessages, TokenTextStaysOutOfLogs)
{
    // toString shows the token, while toLogString gives only the type name.
    const SetVoIPDeviceTokenRequest request(5, QStringLiteral("tok-secret"));
    EXPECT_EQ(request.toString(), QStringLiteral("SetVoIPDeviceTokenRequest[requestId()=5, m_voIPDeviceToken=tok-secret]"));
    EXPECT_EQ(request.toLogString(), QStringLiteral("SetVoIPDeviceTokenRequest"));
    // The response carries no token, so its log text is its full text.
    EXPECT_EQ(SetVoIPDeviceTokenResponse(5, ResponseError()).toLogString(),
              SetVoIPDeviceTokenResponse(5, ResponseError()).toString());
    // Call ids and user ids are not hidden: StartCallRequest's log text equals its full text.
    EXPECT_EQ(StartCallRequest(5, kCallId, 1, 2).toLogString(), StartCallRequest(5, kCallId, 1, 2).toString());
}

} // namespace client_server_protocol::call_nudge_messages_test
