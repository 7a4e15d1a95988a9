/*
 * Checks the session messages (handshake, connection set-up, login, ping, server health, simulated
 * crash, idle, presence and session settings) from several sides. A table of argument lists is
 * read with each class's fromArgs through readerOf, and both the printed text and the captured log
 * are compared with what each row expects. Further tests pin the texts of messages built in code
 * and keep passwords, device tokens and session ids out of texts and logs. They also fix the exact
 * bytes and argument counts that travel, including a compressed handshake response read back
 * through NetworkMessage::createFromByteArray.
 */
#include "log_capture.h"
#include "network_message_samples.h"
#include "protocol_test_printers.h"

#include "client_server_protocol/core/protocol_version.h"
#include "client_server_protocol/impl/server_health_serializer.h"
#include "client_server_protocol/session/calculate_user_session_id_hash.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace client_server_protocol::session_messages_test {

// Builds an ArgList by handing a fresh one to fill, so a case's arguments can be written inline as
// one expression.
ArgList argsOf(const std::function<void(ArgList *)> &fill)
{
    ArgList args;
    fill(&args);
    return args;
}

// Reads a list with a class's fromArgs and gives the message's text.
using Reader = std::function<QString(const ArgList &)>;

// Only the text is kept, so a refused list shows up as the class name followed by [Null] rather
// than as a separate flag.
template<typename Message>
Reader readerOf()
{
    return [](const ArgList &args) { return Message::fromArgs(args).toString(); };
}

// Text of a default HostPort, with an empty host and port 0. A handshake request without host and
// port prints this, while responses print a missing redirect as HostPort[Null].
const QString kNoHostPort = QStringLiteral("HostPort[m_host=, m_port=0]");

// The sample health record in serialized form. The health response rows feed it as their second
// argument so they read a real record.
QByteArray healthBytes()
{
    return ServerHealthSerializer::toByteArray(network_message_samples::sampleHealth());
}

// Text of the same sample, expected inside the health response's text.
QString healthText()
{
    return network_message_samples::sampleHealth().toString();
}

// The argument lists of the session messages as clients send them, with what
// each class makes of them. A refused list reads as the null message; "log" is
// a text the log must hold, "absent" one it must not.
TEST(SessionMessages, ReadingRules)
{
    // Error bytes of a ResponseError made from a text. They read back as CommonError with that
    // text.
    const QByteArray errorBytes = ResponseError(QStringLiteral("no")).toByteArray();
    const struct
    {
        const char *name;
        Reader read;
        ArgList args;
        QString text;
        const char *log;
        const char *absent;
    } cases[] = {
        // HandshakeRequest: host and port optional as a pair, then the type list.
        {"handshake of two", readerOf<HandshakeRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt32(21); }),
         QStringLiteral("HandshakeRequest[requestId()=5, m_clientProtocolVersion=21, m_kestroServerHostPort=")
             + kNoHostPort + QStringLiteral(", m_networkMessageTypesSupportedByClient={}]"),
         nullptr, "Wrong args:"},
        {"handshake with a host but no port", readerOf<HandshakeRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt32(21); a->appendString(QStringLiteral("h")); }),
         QStringLiteral("HandshakeRequest[Null]"), "Cannot read quint16 by index 3", "Wrong args:"},
        {"handshake with sorted types", readerOf<HandshakeRequest>(), argsOf([](ArgList *a) {
             // Host and port come as a pair before the type list. With only the host, as in the
             // row above, the request is null and the log reports a failed quint16 read at index
             // 3.
             a->appendInt32(5); a->appendInt32(20); a->appendString(QStringLiteral("h")); a->appendUInt16(7);
             // The duplicate 5 drops out, and the rest print in ascending order.
             a->appendInt16List({5, 1, 5, 32512});
         }),
         QStringLiteral("HandshakeRequest[requestId()=5, m_clientProtocolVersion=20, "
                        "m_kestroServerHostPort=HostPort[m_host=h, m_port=7], "
                        "m_networkMessageTypesSupportedByClient={1,5,32512}]"),
         nullptr, nullptr},
        // HandshakeResponse: six mandatory, then identifier and types.
        {"handshake response of six", readerOf<HandshakeResponse>(), argsOf([&](ArgList *a) {
             // Six arguments are the minimum: id, error bytes, both protocol versions, redirect
             // host and port. Port 0 with host 'h' still prints the redirect as Null, and the
             // identifier and type list default to empty.
             a->appendInt32(5); a->appendByteArray(errorBytes); a->appendInt16(21); a->appendInt16(21);
             a->appendString(QStringLiteral("h")); a->appendUInt16(0);
         }),
         QStringLiteral("HandshakeResponse[m_requestId=5, m_error=ResponseError[m_errorCode.name()=CommonError, "
                        "m_errorText=no], m_minProtocolVersionSupportedByServer=21, "
                        "m_maxProtocolVersionSupportedByServer=21, m_redirectHostPort=HostPort[Null], "
                        "QString(m_kestroServerId.toHex())=, m_networkMessageTypesSupportedByServer={}]"),
         nullptr, nullptr},
        {"handshake response with an empty redirect host", readerOf<HandshakeResponse>(), argsOf([](ArgList *a) {
             // An empty host with port 80 also gives a Null redirect, so going by these rows a
             // redirect needs both a non-empty host and a non-zero port. The identifier bytes
             // print in hex and the type list prints sorted.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt16(21); a->appendInt16(21);
             a->appendString(QString()); a->appendUInt16(80); a->appendByteArray("\x01\xab");
             a->appendInt16List({32512, 0, 1});
         }),
         QStringLiteral("HandshakeResponse[m_requestId=5, m_error=ResponseError[m_errorCode.name()=NoError, "
                        "m_errorText=], m_minProtocolVersionSupportedByServer=21, "
                        "m_maxProtocolVersionSupportedByServer=21, m_redirectHostPort=HostPort[Null], "
                        "QString(m_kestroServerId.toHex())=01ab, m_networkMessageTypesSupportedByServer={0,1,32512}]"),
         nullptr, nullptr},
        {"handshake response of five", readerOf<HandshakeResponse>(), argsOf([](ArgList *a) {
             // Stopping after the host, with no port, makes the response null. Its version fields
             // then print 0 even though 21 was sent.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt16(21); a->appendInt16(21);
             a->appendString(QString());
         }),
         QStringLiteral("HandshakeResponse[Null, m_minProtocolVersionSupportedByServer=0, "
                        "m_maxProtocolVersionSupportedByServer=0, m_redirectHostPort=HostPort[Null], "
                        "QString(m_kestroServerId.toHex())=, m_networkMessageTypesSupportedByServer={}]"),
         "Wrong args:", nullptr},
        // InitConnection.
        {"init connection without session id", readerOf<InitConnectionRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), QStringLiteral("InitConnectionRequest[Null]"), "Wrong args:",
         nullptr},
        {"init connection status 2", readerOf<InitConnectionResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt8(2); }),
         QStringLiteral("InitConnectionResponse[m_requestId=5, m_error=ResponseError[m_errorCode.name()=NoError, "
                        "m_errorText=], m_status=3]"),
         "Unexpected statusValue: 2", nullptr},
        {"init connection status 7", readerOf<InitConnectionResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt8(7); }),
         QStringLiteral("InitConnectionResponse[m_requestId=5, m_error=ResponseError[m_errorCode.name()=NoError, "
                        "m_errorText=], m_status=3]"),
         "Unexpected statusValue: 7", nullptr},
        // LoginRequest: the count decides which optional arguments are read.
        {"login of three", readerOf<LoginRequest>(), argsOf([](ArgList *a) {
             // Three arguments are enough. The client type defaults to Unknown, the token to empty
             // and the production-certificate flag to true, and the password is not printed.
             a->appendInt32(5); a->appendString(QStringLiteral("bob")); a->appendString(QStringLiteral("pw"));
         }),
         QStringLiteral("LoginRequest[requestId()=5, m_userName=bob, m_clientType.name()=Unknown, "
                        "m_clientDeviceToken=, m_isClientSignedByProductionCertificate=true]"),
         nullptr, nullptr},
        {"login of four ignores the fourth", readerOf<LoginRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendString(QStringLiteral("bob")); a->appendString(QStringLiteral("pw"));
             // A fourth argument on its own is skipped; the client type is read only together with
             // the token that follows it.
             a->appendInt8(1);
         }),
         QStringLiteral("LoginRequest[requestId()=5, m_userName=bob, m_clientType.name()=Unknown, "
                        "m_clientDeviceToken=, m_isClientSignedByProductionCertificate=true]"),
         nullptr, nullptr},
        {"login of five whose fifth is no String", readerOf<LoginRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendString(QStringLiteral("bob")); a->appendString(QStringLiteral("pw"));
             // With five arguments the fifth must be a String. An Int8 there makes the request
             // null, and the log line must not contain the password.
             a->appendInt8(1); a->appendInt8(1);
         }),
         QStringLiteral("LoginRequest[Null]"), "Wrong args:", "pw"},
        {"login of six whose sixth is an Int8", readerOf<LoginRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendString(QStringLiteral("bob")); a->appendString(QStringLiteral("pw"));
             // With six arguments the sixth must be a Bool. An Int8 there refuses the whole list.
             a->appendInt8(1); a->appendString(QString()); a->appendInt8(1);
         }),
         QStringLiteral("LoginRequest[Null]"), "Wrong args:", "pw"},
        {"login of seven, client type 9", readerOf<LoginRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendString(QStringLiteral("bob")); a->appendString(QStringLiteral("pw"));
             // Client type 9 is not a known value. It is logged and read as Unknown, yet the
             // request stays valid. The token prints only as its length, and the seventh argument
             // is ignored.
             a->appendInt8(9); a->appendString(QStringLiteral("tok")); a->appendBool(false); a->appendInt8(1);
         }),
         QStringLiteral("LoginRequest[requestId()=5, m_userName=bob, m_clientType.name()=Unknown, "
                        "m_clientDeviceToken=<3 characters>, m_isClientSignedByProductionCertificate=false]"),
         "Unexpected intValue:", nullptr},
        // Ping.
        {"ping of two", readerOf<PingRequest>(), argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(100); }),
         QStringLiteral("PingRequest[requestId()=5, m_clientTimestampUtcInMillis=100, m_previousRoundTripTimeInMillis=0]"),
         nullptr, nullptr},
        {"ping whose round trip is an Int32", readerOf<PingRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(100); a->appendInt32(3); }),
         QStringLiteral("PingRequest[Null]"), "Wrong args:", nullptr},
        {"ping response of two", readerOf<PingResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(100); }),
         QStringLiteral("PingResponse[m_requestId=5, m_error=ResponseError[m_errorCode.name()=NoError, m_errorText=], "
                        "m_clientTimestampUtcInMillis=100, m_serverTimestampUtcInMillis=0]"),
         nullptr, nullptr},
        // ServerHealthResponse: the last three all or nothing.
        {"health of five", readerOf<ServerHealthResponse>(), argsOf([](ArgList *a) {
             // Five arguments read. The uptime and the two counts then print 0.
             a->appendInt32(5); a->appendByteArray(healthBytes()); a->appendString(QStringLiteral("1.0"));
             a->appendInt16(21); a->appendInt16(21);
         }),
         QStringLiteral("ServerHealthResponse[m_requestId=5, m_error=ResponseError[m_errorCode.name()=NoError, "
                        "m_errorText=], m_kestroServerHealth=%1, m_kestroServerVersion=1.0, "
                        "m_kestroServerMinProtocolVersion=21, m_kestroServerMaxProtocolVersion=21, "
                        "m_kestroServerUptimeInMillis=0, m_numberOfTcpConnections=0, m_numberOfUserSessions=0]")
             .arg(healthText()),
         nullptr, nullptr},
        {"health of seven ignores six and seven", readerOf<ServerHealthResponse>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(healthBytes()); a->appendString(QStringLiteral("1.0"));
             // Arguments six and seven are ignored because the last three are taken only all
             // together, so an uptime of 9 still prints 0.
             a->appendInt16(21); a->appendInt16(21); a->appendInt64(9); a->appendInt32(9);
         }),
         QStringLiteral("ServerHealthResponse[m_requestId=5, m_error=ResponseError[m_errorCode.name()=NoError, "
                        "m_errorText=], m_kestroServerHealth=%1, m_kestroServerVersion=1.0, "
                        "m_kestroServerMinProtocolVersion=21, m_kestroServerMaxProtocolVersion=21, "
                        "m_kestroServerUptimeInMillis=0, m_numberOfTcpConnections=0, m_numberOfUserSessions=0]")
             .arg(healthText()),
         nullptr, nullptr},
        {"health of eight whose eighth is no Int32", readerOf<ServerHealthResponse>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(healthBytes()); a->appendString(QStringLiteral("1.0"));
             // With eight arguments the eighth must be an Int32. An Int64 there makes the whole
             // response null and resets every printed field.
             a->appendInt16(21); a->appendInt16(21); a->appendInt64(9); a->appendInt32(9); a->appendInt64(9);
         }),
         QStringLiteral("ServerHealthResponse[Null, m_kestroServerHealth=KestroServerHealth[Null], "
                        "m_kestroServerVersion=, m_kestroServerMinProtocolVersion=0, "
                        "m_kestroServerMaxProtocolVersion=0, m_kestroServerUptimeInMillis=0, "
                        "m_numberOfTcpConnections=0, m_numberOfUserSessions=0]"), "Wrong args:", nullptr},
        {"health with empty health bytes", readerOf<ServerHealthResponse>(), argsOf([](ArgList *a) {
             // Empty health bytes cannot be read as a record. That makes the response null and
             // logs the failure to create the health record.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendString(QStringLiteral("1.0"));
             a->appendInt16(21); a->appendInt16(21);
         }),
         QStringLiteral("ServerHealthResponse[Null, m_kestroServerHealth=KestroServerHealth[Null], "
                        "m_kestroServerVersion=, m_kestroServerMinProtocolVersion=0, "
                        "m_kestroServerMaxProtocolVersion=0, m_kestroServerUptimeInMillis=0, "
                        "m_numberOfTcpConnections=0, m_numberOfUserSessions=0]"), "Cannot create ChatServerHealth from QByteArray", nullptr},
        // SimulateServerCrashRequest never fails.
        {"crash without arguments", readerOf<SimulateServerCrashRequest>(), ArgList(),
         QStringLiteral("SimulateServerCrashRequest[requestId()=0, m_crashThreadType=0]"), nullptr, "Cannot"},
        {"crash with a mistyped type", readerOf<SimulateServerCrashRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("1")); }),
         QStringLiteral("SimulateServerCrashRequest[requestId()=5, m_crashThreadType=0]"), nullptr, "Cannot"},
        {"crash of type 2", readerOf<SimulateServerCrashRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt8(2); }),
         QStringLiteral("SimulateServerCrashRequest[requestId()=5, m_crashThreadType=2]"), nullptr, "Cannot"},
        // Field-less requests and PingTimesRequest.
        {"server health request", readerOf<ServerHealthRequest>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         QStringLiteral("ServerHealthRequest[requestId()=5]"), nullptr, nullptr},
        {"ping scores without id", readerOf<PingScoresRequest>(), ArgList(), QStringLiteral("PingScoresRequest[Null]"),
         "Wrong args:", nullptr},
        {"ping times of one", readerOf<PingTimesRequest>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         QStringLiteral("PingTimesRequest[Null]"), "Wrong args:", nullptr},
        // Session settings, presence and idle.
        {"empty settings bytes", readerOf<SetUserSessionSettingsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }),
         QStringLiteral("SetUserSessionSettingsRequest[requestId()=5, m_userSessionSettings=UserSessionSettings[Null]]"),
         "Wrong args: \"ArgList[]\"", nullptr},
        {"presence status 4", readerOf<SetPresenceStatusRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt8(4); }),
         QStringLiteral("SetPresenceStatusRequest[requestId()=5, m_presenceStatus.name()=Undefined]"),
         "Unexpected intValue:", nullptr},
        {"idle as Int8", readerOf<SetIdleStateRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt8(1); }), QStringLiteral("SetIdleStateRequest[Null]"),
         "Wrong args:", nullptr},
        {"idle of one", readerOf<SetIdleStateRequest>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         QStringLiteral("SetIdleStateRequest[Null]"), "Wrong args:", nullptr},
        {"idle of three", readerOf<SetIdleStateRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendBool(true); a->appendInt8(1); }),
         QStringLiteral("SetIdleStateRequest[requestId()=5, m_isIdleState=true]"), nullptr, "Wrong args:"},
        {"response of one", readerOf<SetIdleStateResponse>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         QStringLiteral("SetIdleStateResponse[Null]"), "Wrong args:", nullptr},
        {"response with damaged error bytes", readerOf<SetPresenceStatusResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray("\x02\x01"); }),
         QStringLiteral("SetPresenceStatusResponse[m_requestId=5, m_error=ResponseError[m_errorCode.name()=NoError, "
                        "m_errorText=]]"),
         "Wrong args; it=", nullptr},
    };
    // A fresh LogCapture per case keeps one case's log lines from counting for the next.
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_EQ(c.read(c.args), c.text) << c.name;
        // The case's log lines are joined with newlines, so a fragment is searched across all of
        // them at once.
        const QString logText = log.messages().join(QLatin1Char('\n'));
        if (c.log) {
            EXPECT_TRUE(logText.contains(QString::fromLatin1(c.log))) << c.name << ": " << logText.toStdString();
        } else {
            EXPECT_FALSE(logText.contains(QStringLiteral("Wrong args:"))) << c.name;
        }
        if (c.absent) {
            EXPECT_FALSE(logText.contains(QString::fromLatin1(c.absent))) << c.name << ": " << logText.toStdString();
        }
    }
}

// What the server itself builds, as it prints.
TEST(SessionMessages, Texts)
{
    // Messages built in code, each with the text it must print. The password never shows, the
    // session id shows only as its hash, and an InitConnectionResponse made from an error prints
    // status 3.
    const struct
    {
        std::shared_ptr<NetworkMessage> message;
        QString text;
    } cases[] = {
        {std::make_shared<LoginRequest>(5, QStringLiteral("bob"), QStringLiteral("secret"), ClientType::Windows,
                                        QString(), true),
         QStringLiteral("LoginRequest[requestId()=5, m_userName=bob, m_clientType.name()=Windows, "
                        "m_clientDeviceToken=, m_isClientSignedByProductionCertificate=true]")},
        {std::make_shared<PingRequest>(), QStringLiteral("PingRequest[Null]")},
        {std::make_shared<HandshakeRequest>(), QStringLiteral("HandshakeRequest[Null]")},
        {std::make_shared<HandshakeResponse>(4, ResponseError(QStringLiteral("old"))),
         QStringLiteral("HandshakeResponse[m_requestId=4, m_error=ResponseError[m_errorCode.name()=CommonError, "
                        "m_errorText=old], m_minProtocolVersionSupportedByServer=0, "
                        "m_maxProtocolVersionSupportedByServer=0, m_redirectHostPort=HostPort[Null], "
                        "QString(m_kestroServerId.toHex())=, m_networkMessageTypesSupportedByServer={}]")},
        {std::make_shared<InitConnectionResponse>(4, ResponseError(QStringLiteral("denied"))),
         QStringLiteral("InitConnectionResponse[m_requestId=4, m_error=ResponseError[m_errorCode.name()=CommonError, "
                        "m_errorText=denied], m_status=3]")},
        {std::make_shared<InitConnectionRequest>(4, QByteArray("session")),
         QStringLiteral("InitConnectionRequest[requestId()=4, calculateUserSessionIdHash(m_userSessionId)=%1]")
             .arg(QString::fromLatin1(calculateUserSessionIdHash("session").toHex()))},
        {std::make_shared<PingResponse>(4, 10, 20),
         QStringLiteral("PingResponse[m_requestId=4, m_error=ResponseError[m_errorCode.name()=NoError, m_errorText=], "
                        "m_clientTimestampUtcInMillis=10, m_serverTimestampUtcInMillis=20]")},
        {std::make_shared<PingTimesRequest>(4, 64), QStringLiteral("PingTimesRequest[requestId()=4, m_maxPingTimesCount=64]")},
        {std::make_shared<SetUserSessionSettingsRequest>(4, UserSessionSettings(true, false, true)),
         QStringLiteral("SetUserSessionSettingsRequest[requestId()=4, m_userSessionSettings=UserSessionSettings["
                        "m_isVoiceEchoEnabled=true, m_isScreenSharingEchoEnabled=false, m_isVideoEchoEnabled=true]]")},
        {std::make_shared<SetIdleStateResponse>(4, ResponseError()),
         QStringLiteral("SetIdleStateResponse[m_requestId=4, m_error=ResponseError[m_errorCode.name()=NoError, "
                        "m_errorText=]]")},
        {std::make_shared<SimulateServerCrashResponse>(), QStringLiteral("SimulateServerCrashResponse[Null]")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.message->toString(), c.text);
}

TEST(SessionMessages, SecretsStayOutOfTexts)
{
    const LoginRequest login(5, QStringLiteral("bob"), QStringLiteral("hunter2"), ClientType::iOS,
                             QStringLiteral("apns-token-123"), true);
    EXPECT_FALSE(login.toString().contains(QStringLiteral("hunter2")));
    EXPECT_FALSE(login.toString().contains(QStringLiteral("apns-token-123")));
    // The password still travels in full, as the third of six arguments.
    QString password;
    ASSERT_EQ(login.toArgs().count(), 6);
    ASSERT_TRUE(login.toArgs().getString(2, &password));
    EXPECT_EQ(password, QStringLiteral("hunter2"));

    const QByteArray sessionId("0123456789abcdef0123456789abcdef");
    // The raw session id must not show in the text in hex. The Texts test shows that it prints
    // only as calculateUserSessionIdHash of the id.
    EXPECT_FALSE(InitConnectionRequest(5, sessionId).toString().contains(QString::fromLatin1(sessionId.toHex())));
    LogCapture log;
    ArgList badInit;
    // A String where the Int32 request id is expected makes the whole list refused.
    badInit.appendString(QStringLiteral("x"));
    badInit.appendByteArray(sessionId);
    EXPECT_TRUE(InitConnectionRequest::fromArgs(badInit).isNull());
    EXPECT_TRUE(log.contains(QStringLiteral("Wrong args:")));
    EXPECT_FALSE(log.contains(QStringLiteral("48, 49, 50")));
}

TEST(SessionMessages, WhatTravels)
{
    // The complete uncompressed bytes of a small response are pinned, so any change in how it is
    // written shows up here.
    EXPECT_EQ(SetIdleStateResponse(5, ResponseError()).toByteArray(false),
              QByteArray::fromHex("0D01" "0605000000" "1800000000"));
    // Default messages still write their full argument count: six for login and eight for server
    // health.
    EXPECT_EQ(LoginRequest().toArgs().count(), 6);
    EXPECT_EQ(ServerHealthResponse().toArgs().count(), 8);

    // Responses whose error never travels.
    const InitConnectionResponse init(4, ResponseError(QStringLiteral("denied")));
    // An error response maps to status UnknownError. Its argument bytes are pinned and carry no
    // error text.
    EXPECT_EQ(init.status(), InitConnectionResponse::UnknownError);
    EXPECT_EQ(init.toArgs().toByteArray(), QByteArray::fromHex("0604000000" "0203"));
    // A ping response built from an error reads back through the factory with a default error and
    // a client timestamp of 0.
    const PingResponse ping(4, ResponseError(QStringLiteral("denied")));
    const std::unique_ptr<NetworkMessage> pingRead(NetworkMessage::createFromByteArray(ping.toByteArray(false)));
    ASSERT_TRUE(pingRead);
    EXPECT_EQ(static_cast<const PingResponse &>(*pingRead).error(), ResponseError());
    EXPECT_EQ(static_cast<const PingResponse &>(*pingRead).clientTimestampUtcInMillis(), 0);

    // A handshake response holds its server's type list in order.
    QList<qint16> allTypes;
    // Every known type number, in the order allValues gives them.
    for (NetworkMessageType type : NetworkMessageType::allValues().values())
        allTypes.append(type.toInt());
    // Uses the current protocol version for both bounds, a default HostPort and a 16-byte
    // identifier.
    const HandshakeResponse handshake(1, ResponseError(), kProtocolVersion, kProtocolVersion, HostPort(),
                                      QByteArray(16, '\x01'), allTypes);
    // Its type list alone makes it long enough to be compressed.
    const QByteArray compressed = handshake.toByteArray(true);
    // The leading four bytes of the compressed form are pinned.
    EXPECT_EQ(compressed.left(4), QByteArray::fromHex("007F0200"));
    const std::unique_ptr<NetworkMessage> read(NetworkMessage::createFromByteArray(compressed));
    ASSERT_TRUE(read);
    // The list comes back in the order it was built, and the default HostPort reads back as null.
    EXPECT_EQ(static_cast<const HandshakeResponse &>(*read).networkMessageTypesSupportedByServer(), allTypes);
    EXPECT_EQ(static_cast<const HandshakeResponse &>(*read).redirectHostPort().isNull(), true);
}

} // namespace client_server_protocol::session_messages_test
