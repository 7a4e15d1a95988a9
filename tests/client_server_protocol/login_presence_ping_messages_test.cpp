/*
 * Tests how login, presence, ping and token messages are read from ArgList elements, written back
 * and shown as text. ReadingRules drives message_row_check::checkRow over a table of rows. Each
 * row gives the input elements, whether the read message is null, its expected text, an expected
 * log fragment and the elements it writes back. The rows pin which elements are optional, which
 * defects only log, and which make the whole message null. The remaining tests check the wire
 * bytes of a few messages, the LoginResponse status names and its error form. They also check that
 * message types holding secrets log only their name.
 */
#include "message_row_check.h"
#include "protocol_test_printers.h"

#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/session/ping_scores_response.h"
#include "client_server_protocol/session/ping_times_response.h"
#include "client_server_protocol/session/presence_status_changed_event.h"
#include "client_server_protocol/session/presence_statuses_request.h"
#include "client_server_protocol/session/presence_statuses_response.h"
#include "client_server_protocol/session/renew_web_api_access_token_response.h"
#include "client_server_protocol/session/set_push_notification_encryption_key_request.h"

#include <gtest/gtest.h>

#include <memory>

namespace client_server_protocol::login_presence_ping_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// The base text of a response read from the wire: no error travels.
const QString kReadResponse =
    QStringLiteral("m_requestId=5, m_error=ResponseError[m_errorCode.name()=NoError, m_errorText=]");

// Wraps the given fields in "ClassName[...]" after the base text every read response carries.
QString responseText(const char *className, const QString &fields)
{
    return QString::fromLatin1(className) + QLatin1Char('[') + kReadResponse + QStringLiteral(", ") + fields
        + QLatin1Char(']');
}

// 9-byte presence records: user id, then the status byte.
QByteArray presenceRecord(const char *userIdHex, const char *statusHex)
{
    // Both halves are hex text, so a record is written as its bytes in order: 8 for the user id,
    // then 1 for the status.
    return QByteArray::fromHex(userIdHex) + QByteArray::fromHex(statusHex);
}

// 12-byte score records: user id, latency, jitter.
QByteArray scoreRecord(qint64 userId, quint16 latency, quint16 jitter)
{
    // Builds the record low byte first: 8 bytes of user id, then 2 bytes each of latency and
    // jitter, for 12 bytes in all.
    QByteArray record;
    for (int i = 0; i < 8; ++i)
        record.append(char((quint64(userId) >> (8 * i)) & 0xff));
    record.append(char(latency & 0xff)).append(char(latency >> 8));
    record.append(char(jitter & 0xff)).append(char(jitter >> 8));
    return record;
}

QString scoreText(int latency, int jitter)
{
    return QStringLiteral("PingScore[m_latencyInMillis=%1, m_jitterInMillis=%2]").arg(latency).arg(jitter);
}

TEST(LoginPresencePingMessages, ReadingRules)
{
    const QByteArray sessionId(32, '\x5a');
    // The expected hex text of 32 bytes of 0x5a: 64 '5' characters with each "55" pair turned into
    // "5a".
    const QString sessionIdHex = QString(64, QLatin1Char('5')).replace(QStringLiteral("55"), QStringLiteral("5a"));
    // User 7 with status byte 3 (read as Away below) and user 9 with status byte 1 (read as
    // Offline).
    const QByteArray away7 = presenceRecord("0700000000000000", "03");
    const QByteArray offline9 = presenceRecord("0900000000000000", "01");
    const QByteArray key(16, '\x21');
    const QByteArray token = QByteArray::fromHex("009e604a6e419cd6a010ed980eea3d8a");

    const Row rows[] = {
        // LoginResponse: user id and cloud flag are optional, always written.
        {"login of three", readerOf<LoginResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendInt8(0); a->appendByteArray(sessionId); }), false,
         responseText("LoginResponse", QStringLiteral("m_status.name()=Success, m_userSessionId=") + sessionIdHex
                                           + QStringLiteral(", m_userId=-1, m_isCloudModeEnabled=false")),
         nullptr, argsOf([&](ArgList *a) {
             // The read fills in user id -1 and cloud flag false for the two missing optional
             // elements, and always writes both back.
             a->appendInt32(5); a->appendInt8(0); a->appendByteArray(sessionId); a->appendInt64(-1);
             a->appendBool(false);
         })},
        {"login of four", readerOf<LoginResponse>(), argsOf([&](ArgList *a) {
             // With only the cloud flag missing, it defaults to false and the given user id 12 is
             // kept.
             a->appendInt32(5); a->appendInt8(0); a->appendByteArray(sessionId); a->appendInt64(12);
         }),
         false,
         responseText("LoginResponse", QStringLiteral("m_status.name()=Success, m_userSessionId=") + sessionIdHex
                                           + QStringLiteral(", m_userId=12, m_isCloudModeEnabled=false")),
         nullptr, argsOf([&](ArgList *a) {
             a->appendInt32(5); a->appendInt8(0); a->appendByteArray(sessionId); a->appendInt64(12);
             a->appendBool(false);
         })},
        {"login of six, in the cloud", readerOf<LoginResponse>(), argsOf([](ArgList *a) {
             // Status byte 2 reads as InvalidPasswordError with an empty session id. The sixth
             // element, a String, is ignored rather than failing the read, and it is not written
             // back.
             a->appendInt32(5); a->appendInt8(2); a->appendByteArray(QByteArray()); a->appendInt64(-1);
             a->appendBool(true); a->appendString(QStringLiteral("ignored"));
         }),
         false,
         responseText("LoginResponse", QStringLiteral("m_status.name()=InvalidPasswordError, m_userSessionId=, "
                                                      "m_userId=-1, m_isCloudModeEnabled=true")),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt8(2); a->appendByteArray(QByteArray()); a->appendInt64(-1);
             a->appendBool(true);
         })},
        {"login whose user id is a Bool", readerOf<LoginResponse>(), argsOf([&](ArgList *a) {
             // An optional element that is present with the wrong type fails the whole read,
             // unlike one that is absent. The message is null with status UnknownError, an empty
             // session id and user id 0.
             a->appendInt32(5); a->appendInt8(0); a->appendByteArray(sessionId); a->appendBool(true);
         }),
         true,
         QStringLiteral("LoginResponse[Null, m_status.name()=UnknownError, m_userSessionId=, m_userId=0, "
                        "m_isCloudModeEnabled=false]"),
         "Wrong args:", std::nullopt, "(32)"},
        {"login whose cloud flag is an Int8", readerOf<LoginResponse>(), argsOf([&](ArgList *a) {
             // The same holds for the cloud flag when it comes as an Int8 instead of a Bool.
             a->appendInt32(5); a->appendInt8(0); a->appendByteArray(sessionId); a->appendInt64(1); a->appendInt8(1);
         }),
         true,
         QStringLiteral("LoginResponse[Null, m_status.name()=UnknownError, m_userSessionId=, m_userId=0, "
                        "m_isCloudModeEnabled=false]"),
         "Wrong args:", std::nullopt, "(32)"},
        {"login without session id", readerOf<LoginResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt8(0); }), true,
         QStringLiteral("LoginResponse[Null, m_status.name()=UnknownError, m_userSessionId=, m_userId=0, "
                        "m_isCloudModeEnabled=false]"),
         "Wrong args:"},
        {"login status 12", readerOf<LoginResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt8(12); a->appendByteArray(QByteArray()); }), false,
         responseText("LoginResponse", QStringLiteral("m_status.name()=UnknownError, m_userSessionId=, m_userId=-1, "
                                                      "m_isCloudModeEnabled=false")),
         "Unexpected value: 12", argsOf([](ArgList *a) {
             // An out-of-range status byte does not fail the read. It reads as UnknownError, logs
             // the bad value and is written back as 3, which the names test below shows is
             // UnknownError.
             a->appendInt32(5); a->appendInt8(3); a->appendByteArray(QByteArray()); a->appendInt64(-1);
             a->appendBool(false);
         }), "Wrong args:"},
        {"login status -1", readerOf<LoginResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt8(-1); a->appendByteArray(QByteArray()); }), false,
         responseText("LoginResponse", QStringLiteral("m_status.name()=UnknownError, m_userSessionId=, m_userId=-1, "
                                                      "m_isCloudModeEnabled=false")),
         "Unexpected value: -1", argsOf([](ArgList *a) {
             // A negative status byte is handled like any other unknown value.
             a->appendInt32(5); a->appendInt8(3); a->appendByteArray(QByteArray()); a->appendInt64(-1);
             a->appendBool(false);
         }), "Wrong args:"},
        {"login status 7 does not exist", readerOf<LoginResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt8(7); a->appendByteArray(QByteArray()); }), false,
         responseText("LoginResponse", QStringLiteral("m_status.name()=UnknownError, m_userSessionId=, m_userId=-1, "
                                                      "m_isCloudModeEnabled=false")),
         "Unexpected value: 7", argsOf([](ArgList *a) {
             // 7 lies inside the range but has no name (the names test skips it), so it also reads
             // as UnknownError.
             a->appendInt32(5); a->appendInt8(3); a->appendByteArray(QByteArray()); a->appendInt64(-1);
             a->appendBool(false);
         })},

        // PresenceStatusesRequest: the ids are optional, read into a set.
        {"presence request of one", readerOf<PresenceStatusesRequest>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         false, QStringLiteral("PresenceStatusesRequest[requestId()=5, m_userIds={}]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64List({}); })},
        {"presence request 5, 3, 5", readerOf<PresenceStatusesRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64List({5, 3, 5}); }), false,
         QStringLiteral("PresenceStatusesRequest[requestId()=5, m_userIds={3,5}]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64List({3, 5}); })},
        {"presence request with another list type", readerOf<PresenceStatusesRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt16List({3}); }), true,
         QStringLiteral("PresenceStatusesRequest[Null]"), "Wrong args:"},
        {"presence request without id", readerOf<PresenceStatusesRequest>(), ArgList(), true,
         QStringLiteral("PresenceStatusesRequest[Null]"), "Wrong args:"},

        // Presence records: 9 bytes each, a short tail ignored.
        {"presence of 20 bytes", readerOf<PresenceStatusesResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(away7 + offline9 + "\x01\x02"); }), false,
         responseText("PresenceStatusesResponse", QStringLiteral("m_presenceStatuses={7:Away, 9:Offline}")), nullptr,
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(away7 + offline9); })},
        {"presence status byte 4", readerOf<PresenceStatusesResponse>(), argsOf([](ArgList *a) {
             // Status byte 4 keeps its record as Undefined, logs, and is written back as status
             // byte 0.
             a->appendInt32(5); a->appendByteArray(presenceRecord("0700000000000000", "04"));
         }),
         false, responseText("PresenceStatusesResponse", QStringLiteral("m_presenceStatuses={7:Undefined}")),
         "Unexpected intValue: 4", argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(presenceRecord("0700000000000000", "00"));
         })},
        {"presence of a repeated user", readerOf<PresenceStatusesResponse>(), argsOf([&](ArgList *a) {
             // Of two records for user 7, the later one (byte 6, Sleeping) wins and only it is
             // written back.
             a->appendInt32(5); a->appendByteArray(away7 + presenceRecord("0700000000000000", "06"));
         }),
         false, responseText("PresenceStatusesResponse", QStringLiteral("m_presenceStatuses={7:Sleeping}")), nullptr,
         argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(presenceRecord("0700000000000000", "06"));
         })},
        {"presence of 8 bytes", readerOf<PresenceStatusesResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray(8, '\x07')); }), false,
         responseText("PresenceStatusesResponse", QStringLiteral("m_presenceStatuses={}")), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); })},
        {"presence without records", readerOf<PresenceStatusesResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true,
         QStringLiteral("PresenceStatusesResponse[Null, m_presenceStatuses={}]"), "Wrong args:"},
        {"presence event", readerOf<PresenceStatusChangedEvent>(),
         argsOf([&](ArgList *a) { a->appendByteArray(away7); a->appendInt32(1); }), false,
         QStringLiteral("PresenceStatusChangedEvent[m_presenceStatuses={7:Away}]"), nullptr,
         argsOf([&](ArgList *a) { a->appendByteArray(away7); })},
        {"presence event of an Int32", readerOf<PresenceStatusChangedEvent>(),
         argsOf([](ArgList *a) { a->appendInt32(1); }), true, QStringLiteral("PresenceStatusChangedEvent[Null]"),
         "Wrong args:"},

        // Ping scores: 12-byte records; each goes in front of its user's entries.
        {"scores of 25 bytes", readerOf<PingScoresResponse>(), argsOf([](ArgList *a) {
             // Two 12-byte records plus one stray byte: the stray byte is dropped and the scores
             // are written back by user id, 7 before 9.
             a->appendInt32(5); a->appendByteArray(scoreRecord(9, 30, 4) + scoreRecord(7, 10, 2) + "\x01");
         }),
         false,
         responseText("PingScoresResponse",
                      QStringLiteral("7=") + scoreText(10, 2) + QStringLiteral(", 9=") + scoreText(30, 4)),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(scoreRecord(7, 10, 2) + scoreRecord(9, 30, 4));
         })},
        {"scores of one user come back reversed", readerOf<PingScoresResponse>(), argsOf([](ArgList *a) {
             // Both scores of user 7 are kept. The later record (20, 3) is listed and written
             // first.
             a->appendInt32(5); a->appendByteArray(scoreRecord(7, 10, 2) + scoreRecord(7, 20, 3));
         }),
         false,
         responseText("PingScoresResponse",
                      QStringLiteral("7=") + scoreText(20, 3) + QStringLiteral(", 7=") + scoreText(10, 2)),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(scoreRecord(7, 20, 3) + scoreRecord(7, 10, 2));
         })},
        {"scores of 11 bytes", readerOf<PingScoresResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray(11, '\x01')); }), false,
         QStringLiteral("PingScoresResponse[") + kReadResponse + QLatin1Char(']'), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); })},
        {"scores as a String", readerOf<PingScoresResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("x")); }), true,
         QStringLiteral("PingScoresResponse[Null]"), "Wrong args:"},

        // Ping times: pairs read as they come, defects read as defaults.
        {"times of a lone user id", readerOf<PingTimesResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(7); }), false,
         responseText("PingTimesResponse", QStringLiteral("m_pingTimes=PingTimes[7={}]")), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(7); a->appendInt16List({}); })},
        {"times whose user id is a String", readerOf<PingTimesResponse>(), argsOf([](ArgList *a) {
             // A String user id does not fail the read. It becomes user 0, its list is still read,
             // and it is written back as an Int64 0.
             a->appendInt32(5); a->appendString(QStringLiteral("7")); a->appendInt16List({1, 2});
         }),
         false, responseText("PingTimesResponse", QStringLiteral("m_pingTimes=PingTimes[0={1,2}]")), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(0); a->appendInt16List({1, 2}); })},
        {"times of two sessions of one user", readerOf<PingTimesResponse>(), argsOf([](ArgList *a) {
             // User 7 sends two pairs. They come out newest first, and user 7 comes before user 9,
             // both in the text and when written back.
             a->appendInt32(5); a->appendInt64(9); a->appendInt16List({1}); a->appendInt64(7);
             a->appendInt16List({2, 3}); a->appendInt64(7); a->appendInt16List({4});
         }),
         false, responseText("PingTimesResponse", QStringLiteral("m_pingTimes=PingTimes[7={4}, 7={2,3}, 9={1}]")),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(7); a->appendInt16List({4}); a->appendInt64(7);
             a->appendInt16List({2, 3}); a->appendInt64(9); a->appendInt16List({1});
         })},
        {"times without pairs", readerOf<PingTimesResponse>(), argsOf([](ArgList *a) { a->appendInt32(5); }), false,
         responseText("PingTimesResponse", QStringLiteral("m_pingTimes=PingTimes[]"))},
        {"times whose request id is an Int64", readerOf<PingTimesResponse>(),
         argsOf([](ArgList *a) { a->appendInt64(5); a->appendInt64(7); a->appendInt16List({1}); }), true,
         QStringLiteral("PingTimesResponse[Null, m_pingTimes=PingTimes[]]"), "Wrong args:"},

        // The push key: its size only, never its bytes, not even in a failure log.
        {"push key", readerOf<SetPushNotificationEncryptionKeyRequest>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(key); }), false,
         QStringLiteral("SetPushNotificationEncryptionKeyRequest[requestId()=5, m_encryptionKey.size()=16]")},
        {"push key after an Int64 id", readerOf<SetPushNotificationEncryptionKeyRequest>(),
         argsOf([&](ArgList *a) { a->appendInt64(5); a->appendByteArray(key); }), true,
         QStringLiteral("SetPushNotificationEncryptionKeyRequest[Null]"), "Wrong args:", std::nullopt, "(16)"},
        {"push key as a String", readerOf<SetPushNotificationEncryptionKeyRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("k")); }), true,
         QStringLiteral("SetPushNotificationEncryptionKeyRequest[Null]"), "Wrong args:"},
        {"push key response", readerOf<SetPushNotificationEncryptionKeyResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SetPushNotificationEncryptionKeyResponse[") + kReadResponse + QLatin1Char(']')},
        {"push key response of one", readerOf<SetPushNotificationEncryptionKeyResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true,
         QStringLiteral("SetPushNotificationEncryptionKeyResponse[Null]"), "Wrong args:"},

        // The web-API token: whole in hexadecimal, never in a failure log.
        {"token", readerOf<RenewWebApiAccessTokenResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(token); }), false,
         responseText("RenewWebApiAccessTokenResponse",
                      QStringLiteral("m_webApiAccessToken=009e604a6e419cd6a010ed980eea3d8a"))},
        {"empty token", readerOf<RenewWebApiAccessTokenResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         responseText("RenewWebApiAccessTokenResponse", QStringLiteral("m_webApiAccessToken="))},
        {"token after a String", readerOf<RenewWebApiAccessTokenResponse>(),
         argsOf([&](ArgList *a) { a->appendString(QStringLiteral("5")); a->appendByteArray(token); }), true,
         QStringLiteral("RenewWebApiAccessTokenResponse[Null, m_webApiAccessToken=]"), "Wrong args:", std::nullopt,
         "(16)"},
    };
    // Each row is read, compared and written back by checkRow, which reports failures under the
    // row's name.
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

TEST(LoginPresencePingMessages, LoginResponseErrorFormWritesNoError)
{
    // Built in its error form, the response keeps the error text in memory but is not null.
    const LoginResponse response(4, ResponseError(ResponseErrorCode::ServerError, QStringLiteral("denied")));
    EXPECT_FALSE(response.isNull());
    EXPECT_EQ(response.error().errorText(), QStringLiteral("denied"));
    ArgList expected;
    expected.appendInt32(4);
    // The error does not travel. The written form is status byte 3, an empty session id, user id 0
    // and cloud flag false.
    expected.appendInt8(3);
    expected.appendByteArray(QByteArray());
    expected.appendInt64(0);
    expected.appendBool(false);
    EXPECT_EQ(response.toArgs().toByteArray(), expected.toByteArray());

    // Read back, the error is the default no-error value and the status is UnknownError, so the
    // error text is lost on the wire.
    const LoginResponse read = LoginResponse::fromArgs(response.toArgs());
    EXPECT_EQ(read.requestId(), 4);
    EXPECT_EQ(read.error(), ResponseError());
    EXPECT_EQ(read.status(), LoginResponseStatus::UnknownError);
    EXPECT_EQ(read.userId(), 0);
}

TEST(LoginPresencePingMessages, LoginResponseStatusNames)
{
    const struct
    {
        int value;
        const char *name;
    } cases[] = {
        {0, "Success"}, {1, "NoSuchUserError"}, {2, "InvalidPasswordError"}, {3, "UnknownError"},
        {4, "AccountIsNotActiveError"}, {5, "DirectoryServerInvalidCredentialsError"},
        {6, "DirectoryServerUnavailableError"}, {8, "DirectoryServerMisconfigurationError"},
        {9, "DirectoryServerDuplicateUsersError"}, {10, "DirectoryServerUserSearchError"},
        {11, "DirectoryServerUnsupportedUserNameError"},
    };
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_EQ(LoginResponseStatus::fromInt(c.value).name(), QString::fromLatin1(c.name));
        EXPECT_TRUE(log.messages().isEmpty()) << c.value;
    }
    LogCapture log;
    // Number 7 has no name, so its name is the number itself and a critical message is logged.
    EXPECT_EQ(LoginResponseStatus(qint8(7)).name(), QStringLiteral("7"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: 7")));
}

TEST(LoginPresencePingMessages, WireFormsAndTexts)
{
    const PresenceStatusChangedEvent event(QMap<qint64, PresenceStatus>{{7, PresenceStatus::Away}});
    // The bytes end with the raw 9-byte presence record of user 7 with status Away.
    EXPECT_EQ(event.toByteArray(false), QByteArray::fromHex("1000" "18" "09000000" "0700000000000000" "03"));
    EXPECT_EQ(event.toString(), QStringLiteral("PresenceStatusChangedEvent[m_presenceStatuses={7:Away}]"));
    EXPECT_EQ(PresenceStatusChangedEvent().toString(), QStringLiteral("PresenceStatusChangedEvent[Null]"));

    const PresenceStatusesResponse statuses(
        3, QMap<qint64, PresenceStatus>{{9, PresenceStatus::Offline}, {7, PresenceStatus::BusyMeeting}});
    EXPECT_EQ(statuses.toArgs().toByteArray(),
              argsOf([](ArgList *a) {
                  a->appendInt32(3);
                  // The records go in ascending user id: user 7 with BusyMeeting as byte 7, then
                  // user 9 with Offline as byte 1.
                  a->appendByteArray(QByteArray::fromHex("070000000000000007" "090000000000000001"));
              }).toByteArray());

    const LoginResponse success(2, LoginResponseStatus::Success, QByteArray(32, '\xab'), 12, false);
    // The ordinary text shows the whole session id in hex, "ab" 32 times. That is why this type
    // must stay out of logs (see below).
    EXPECT_TRUE(success.toString().contains(QStringLiteral("m_userSessionId=") + QString(64, QLatin1Char('a'))
                                                .replace(QStringLiteral("aa"), QStringLiteral("ab"))));

    PingTimes pingTimes;
    pingTimes.insert(7, {10, 20});
    pingTimes.insert(3, {});
    // Written by user id (3 before 7), each id followed by its Int16 list, and the empty list of
    // user 3 is still written.
    EXPECT_EQ(PingTimesResponse(2, pingTimes).toArgs().toByteArray(), argsOf([](ArgList *a) {
                  a->appendInt32(2); a->appendInt64(3); a->appendInt16List({}); a->appendInt64(7);
                  a->appendInt16List({10, 20});
              }).toByteArray());

    // The text shows only the key's size, never its bytes.
    EXPECT_EQ(SetPushNotificationEncryptionKeyRequest(1, QByteArray(16, 'k')).toString(),
              QStringLiteral("SetPushNotificationEncryptionKeyRequest[requestId()=1, m_encryptionKey.size()=16]"));
}

// The session id, the push key and the web-API token never reach a log: the
// text for logs of these types is their name.
TEST(LoginPresencePingMessages, SecretsStayOutOfLogTexts)
{
    const QByteArray secret = QByteArray::fromHex("0123456789abcdef0123456789abcdef");
    const struct
    {
        std::shared_ptr<NetworkMessage> message;
        const char *logText;
    } cases[] = {
        {std::make_shared<LoginResponse>(1, LoginResponseStatus::Success, secret, 3, false), "LoginResponse"},
        {std::make_shared<SetPushNotificationEncryptionKeyRequest>(1, secret),
         "SetPushNotificationEncryptionKeyRequest"},
        {std::make_shared<RenewWebApiAccessTokenResponse>(1, secret), "RenewWebApiAccessTokenResponse"},
    };
    for (const auto &c : cases) {
        // Each of these types is marked as not for logs, and its log text is its bare name with no
        // fields.
        EXPECT_TRUE(c.message->type().isNotForLogs()) << c.logText;
        EXPECT_EQ(c.message->toLogString(), QString::fromLatin1(c.logText));
    }
    // An ordinary message type such as the presence response stays loggable.
    EXPECT_FALSE(NetworkMessageType(NetworkMessageType::PresenceStatusesResponse).isNotForLogs());
}

} // namespace client_server_protocol::login_presence_ping_messages_test
