/*
 * Drives NetworkMessageProcessor end to end through real TCP protocol clients from the processor
 * fixture. The tests cover handshake, login and its refusals, the login gate, re-attaching
 * connections to sessions, deleting sessions, storage failures, activity tracking, permission
 * logging and answers held for a commit. NetworkMessageProcessorTest adds four users, among them a
 * suspended dave and carol with an extra flag that lets her act on other users' sessions. Its
 * login helper numbers requests from m_requestId. Tests that restart drop clients and connections,
 * reset the server and then the engine, reopen the same database file, and call startServer before
 * createProcessor. Many checks wait on the event loop, because sessions, commits and disconnects
 * complete on later turns.
 */
#include "processor_test_support.h"

#include "client_server_protocol/room/create_public_room_request.h"
#include "client_server_protocol/room/create_public_room_response.h"
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "client_server_protocol/session/delete_user_session_request.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/handshake_response.h"
#include "client_server_protocol/session/init_connection_request.h"
#include "client_server_protocol/session/init_connection_response.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/session/logout_request.h"
#include "client_server_protocol/session/ping_request.h"
#include "client_server_protocol/session/ping_response.h"
#include "client_server_protocol/session/presence_statuses_request.h"
#include "client_server_protocol/session/presence_statuses_response.h"
#include "client_server_protocol/core/protocol_version.h"
#include "client_server_protocol/room/send_invite_request.h"
#include "client_server_protocol/core/response.h"
#include "client_server_protocol/core/response_error.h"
#include "client_server_protocol/core/server_error_event.h"
#include "client_server_protocol/session/set_presence_status_request.h"
#include "client_server_protocol/user/set_user_status_request.h"
#include "client_server_protocol/session/udp_crypt_key_changed_event.h"
#include "client_server_protocol/user/user_self_registration_request.h"
#include "client_server_protocol/session/user_session_infos_request.h"
#include "client_server_protocol/session/user_session_infos_response.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_expirer.h"
#include "log_capture.h"
#include "network_message_processor/request_handler.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"
#include "tcp_connection/commit_gate.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QtEndian>

namespace network_message_processor_test {

using namespace client_server_protocol;
using processor_test::ProtocolClient;

class NetworkMessageProcessorTest : public processor_test::ProcessorFixture
{
protected:
    // Users get ids 1 to 4. Dave is suspended, so his logins are answered with
    // AccountIsNotActiveError whatever the password.
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        m_alice = createUser(1, QStringLiteral("alice"), QStringLiteral("alice-password"));
        m_bob = createUser(2, QStringLiteral("bob"), QStringLiteral("bob-password"));
        m_carol = createUser(3, QStringLiteral("carol"), QStringLiteral("carol-password"), UserStatus::Active, true);
        createUser(4, QStringLiteral("dave"), QStringLiteral("dave-password"), UserStatus::Suspended);
    }

    // Sends a LoginRequest with the next request id and waits for its LoginResponse. Callers
    // compare the response's request id with m_requestId afterwards, so the pre-increment here
    // sets the id they check.
    std::unique_ptr<LoginResponse> login(ProtocolClient *client, const QString &userName, const QString &password,
                                         ClientType clientType = ClientType::Windows,
                                         const QString &deviceToken = QString())
    {
        return client->ask<LoginResponse>(LoginRequest(++m_requestId, userName, password, clientType, deviceToken, false),
                                          NetworkMessageType::LoginResponse);
    }

    // A client logged in as the user, with its session.
    ProtocolClient *loggedInClient(const QString &userName, const QString &password)
    {
        ProtocolClient *client = connectProtocolClient();
        const std::unique_ptr<LoginResponse> response = login(client, userName, password);
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a void function. A
        // failed login still returns the client, and the failure is reported.
        EXPECT_TRUE(response && response->status() == LoginResponseStatus::Success);
        return client;
    }

    // Lists every NetworkMessageType id in allValues() order. The handshake response must return
    // exactly this list, order included.
    QList<qint16> allTypeIds() const
    {
        QList<qint16> ids;
        for (const NetworkMessageType type : NetworkMessageType::allValues().values()) {
            ids.append(type.toInt());
        }
        return ids;
    }

    User m_alice;
    User m_bob;
    User m_carol;
    // Request id for requests sent through the helpers. Each helper call increments it first, so
    // the first login uses 101.
    qint32 m_requestId = 100;
};

TEST_F(NetworkMessageProcessorTest, HandshakeAcceptsItsVersionAndAnswersAnotherWithAnErrorKeepingTheConnection)
{
    ProtocolClient *client = connectProtocolClient();
    // The server reports 21 as both its lowest and highest protocol version, so version 21 is
    // accepted with no error.
    const std::unique_ptr<HandshakeResponse> accepted =
        client->ask<HandshakeResponse>(HandshakeRequest(1, 21, HostPort(), {}), NetworkMessageType::HandshakeResponse);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->requestId(), 1);
    EXPECT_EQ(accepted->error(), ResponseError());
    EXPECT_EQ(accepted->minProtocolVersionSupportedByServer(), 21);
    EXPECT_EQ(accepted->maxProtocolVersionSupportedByServer(), 21);
    EXPECT_TRUE(accepted->redirectHostPort().isNull());
    EXPECT_EQ(accepted->kestroServerId().size(), 16);
    EXPECT_EQ(accepted->networkMessageTypesSupportedByServer(), allTypeIds());
    EXPECT_TRUE(accepted->networkMessageTypesSupportedByServer().contains(0));
    EXPECT_TRUE(accepted->networkMessageTypesSupportedByServer().contains(qint16(0x7F00)));
    // The server-side connection opened last belongs to this client, and it stores the version the
    // client announced.
    TcpConnection *connection = m_messageConnections.last();
    EXPECT_EQ(connection->clientProtocolVersion(), 21);

    // Version 20 is refused, but the answer still carries the same server id and type list. The
    // connection records 20 anyway, and the ping below shows it is still served.
    const std::unique_ptr<HandshakeResponse> refused =
        client->ask<HandshakeResponse>(HandshakeRequest(2, 20, HostPort(), {}), NetworkMessageType::HandshakeResponse);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->requestId(), 2);
    EXPECT_EQ(refused->error(),
              ResponseError(ResponseErrorCode::CommonError,
                            QStringLiteral("Unsupported protocol version provided by client: 20; while server "
                                           "expects protocol version from 21 to 21")));
    EXPECT_EQ(refused->kestroServerId(), accepted->kestroServerId());
    EXPECT_EQ(refused->networkMessageTypesSupportedByServer(), allTypeIds());
    EXPECT_EQ(connection->clientProtocolVersion(), 20);

    // Still open and served.
    const std::unique_ptr<PingResponse> pong =
        client->ask<PingResponse>(PingRequest(3, 1234, 0), NetworkMessageType::PingResponse);
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->clientTimestampUtcInMillis(), 1234);
    EXPECT_GT(pong->serverTimestampUtcInMillis(), 0);
    EXPECT_EQ(client->socket()->state(), QAbstractSocket::ConnectedState);
}

TEST_F(NetworkMessageProcessorTest, ServerIdStaysTheSameAfterARestart)
{
    const std::unique_ptr<HandshakeResponse> first = connectProtocolClient()->ask<HandshakeResponse>(
        HandshakeRequest(1, 21, HostPort(), {}), NetworkMessageType::HandshakeResponse);
    ASSERT_TRUE(first);
    // Waits for the engine's pass to end, so what the first handshake stored is committed before
    // the engine is dropped.
    ASSERT_TRUE(waitUntilPassEnds(m_engine.get()));

    // Clients go first, then the server, then the engine. The storage is reopened on the same
    // file, so the new engine sees what the old one committed and must return the same 16-byte id.
    m_protocolClients.clear();
    m_clients.clear();
    m_server.reset();
    m_engine.reset();
    m_storage = server_test::openServerStorage(m_dir.filePath("kestro_server_database_v9.db"));
    m_engine = std::make_unique<engine_impl::EngineImpl>(m_storage, nullptr);
    startServer();
    createProcessor();

    const std::unique_ptr<HandshakeResponse> second = connectProtocolClient()->ask<HandshakeResponse>(
        HandshakeRequest(1, 21, HostPort(), {}), NetworkMessageType::HandshakeResponse);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->kestroServerId().size(), 16);
    EXPECT_EQ(second->kestroServerId(), first->kestroServerId());
}

struct LoginCase
{
    const char *name;
    const char *userName;
    const char *password; // "#hash" sends alice's stored hash
    LoginResponseStatus::Value status;
};

void PrintTo(const LoginCase &loginCase, std::ostream *os)
{
    *os << loginCase.name;
}

class LoginOutcomeTest : public NetworkMessageProcessorTest, public ::testing::WithParamInterface<LoginCase>
{
};

TEST_P(LoginOutcomeTest, AnswersTheStatusAndMakesASessionOnlyOnSuccess)
{
    const LoginCase &c = GetParam();
    // The "#hash" case sends alice's stored hash as the password, and the suite expects Success
    // for it.
    const QString password =
        QLatin1String(c.password) == QLatin1String("#hash") ? m_alice.passwordHash() : QString::fromLatin1(c.password);
    ProtocolClient *client = connectProtocolClient();
    const std::unique_ptr<LoginResponse> response = login(client, QString::fromLatin1(c.userName), password);
    ASSERT_TRUE(response);
    // login() incremented m_requestId before sending, so the response must carry that value.
    EXPECT_EQ(response->requestId(), m_requestId);
    EXPECT_EQ(response->status(), LoginResponseStatus(c.status));
    EXPECT_FALSE(response->isCloudModeEnabled());
    // Any refusal leaves the pool empty and the connection unbound, and the response has userId -1
    // and no session id.
    if (c.status != LoginResponseStatus::Success) {
        EXPECT_EQ(response->userId(), -1);
        EXPECT_TRUE(response->userSessionId().isEmpty());
        EXPECT_EQ(sessionPool()->userSessionCount(), 0);
        EXPECT_TRUE(m_messageConnections.last()->userSessionId().isEmpty());
        return;
    }
    EXPECT_EQ(response->userId(), m_alice.userId());
    // Session ids are 32 bytes, and the connection is bound to the id the response returns.
    ASSERT_EQ(response->userSessionId().size(), 32);
    UserSession *session = sessionPool()->findUserSessionByUserSessionId(response->userSessionId());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->userId(), m_alice.userId());
    EXPECT_EQ(m_messageConnections.last()->userSessionId(), response->userSessionId());
    // The session's UDP key follows the response.
    const std::unique_ptr<UdpCryptKeyChangedEvent> key =
        client->take<UdpCryptKeyChangedEvent>(NetworkMessageType::UdpCryptKeyChangedEvent);
    ASSERT_TRUE(key);
    // The event's 32-byte key must equal the key the session holds.
    EXPECT_EQ(key->udpCryptKey().size(), 32);
    EXPECT_EQ(key->udpCryptKey(), session->udpCryptKey());
}

// Case matters in user names, so "Alice" is unknown. Suspended dave gets AccountIsNotActiveError
// even with a wrong password, so the account state outranks the password result.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoginOutcomeTest,
    ::testing::Values(LoginCase{"RightPassword", "alice", "alice-password", LoginResponseStatus::Success},
                      LoginCase{"StoredHashAsPassword", "alice", "#hash", LoginResponseStatus::Success},
                      LoginCase{"UnknownUser", "nobody", "alice-password", LoginResponseStatus::NoSuchUserError},
                      LoginCase{"NameIsCaseSensitive", "Alice", "alice-password", LoginResponseStatus::NoSuchUserError},
                      LoginCase{"WrongPassword", "alice", "bob-password", LoginResponseStatus::InvalidPasswordError},
                      LoginCase{"SuspendedRightPassword", "dave", "dave-password",
                                LoginResponseStatus::AccountIsNotActiveError},
                      LoginCase{"SuspendedWrongPassword", "dave", "wrong", LoginResponseStatus::AccountIsNotActiveError}),
    [](const ::testing::TestParamInfo<LoginCase> &info) { return std::string(info.param.name); });

TEST_F(NetworkMessageProcessorTest, MobileLoginsWithOneTokenShareASessionDesktopLoginsDoNot)
{
    // Each login on a connection of its own, as a client does after a reconnect.
    const auto loginAnew = [this](const QString &userName, const QString &password, ClientType clientType,
                                  const QString &deviceToken) {
        return login(connectProtocolClient(), userName, password, clientType, deviceToken);
    };
    // Android logins with the same device token share one session, and another token gets its own,
    // so alice ends with 2 sessions.
    const auto android1 = loginAnew("alice", "alice-password", ClientType::Android, QStringLiteral("token-1"));
    const auto android2 = loginAnew("alice", "alice-password", ClientType::Android, QStringLiteral("token-1"));
    const auto androidOther = loginAnew("alice", "alice-password", ClientType::Android, QStringLiteral("token-2"));
    ASSERT_TRUE(android1 && android2 && androidOther);
    EXPECT_EQ(android1->userSessionId(), android2->userSessionId());
    EXPECT_NE(android1->userSessionId(), androidOther->userSessionId());

    // iOS logins with an empty token also share one session, so bob keeps a single session.
    const auto ios1 = loginAnew("bob", "bob-password", ClientType::iOS, QString());
    const auto ios2 = loginAnew("bob", "bob-password", ClientType::iOS, QString());
    ASSERT_TRUE(ios1 && ios2);
    EXPECT_EQ(ios1->userSessionId(), ios2->userSessionId());

    // Windows logins never share, even with equal tokens, so carol ends with 2 sessions.
    const auto windows1 = loginAnew("carol", "carol-password", ClientType::Windows, QStringLiteral("same"));
    const auto windows2 = loginAnew("carol", "carol-password", ClientType::Windows, QStringLiteral("same"));
    ASSERT_TRUE(windows1 && windows2);
    EXPECT_NE(windows1->userSessionId(), windows2->userSessionId());

    EXPECT_EQ(sessionPool()->userSessionsByUserId(m_alice.userId()).size(), 2);
    EXPECT_EQ(sessionPool()->userSessionsByUserId(m_bob.userId()).size(), 1);
    EXPECT_EQ(sessionPool()->userSessionsByUserId(m_carol.userId()).size(), 2);
}

TEST_F(NetworkMessageProcessorTest, LoginGateAndRefusalsAreAnsweredOnTheConnection)
{
    ProtocolClient *client = connectProtocolClient();
    // Not logged in yet.
    const LogoutRequest earlyLogout(1);
    // Before login, a post-login request is answered with a ServerErrorEvent that quotes the
    // request's toString().
    std::unique_ptr<ServerErrorEvent> error = client->ask<ServerErrorEvent>(earlyLogout, NetworkMessageType::ServerErrorEvent);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->explanation(),
              QStringLiteral("You need to login first to perform this action: ") + earlyLogout.toString());
    // A long message is quoted only in part (frames before login are small:
    // this one is a few dozen KiB).
    const CreateTextMessageRequest longPost(2, 1, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                                            QString(20000, QLatin1Char('x')), QByteArray());
    // 20000 characters make toString() longer than 1024 characters, so the explanation keeps the
    // first 1024 and adds an ellipsis.
    error = client->ask<ServerErrorEvent>(longPost, NetworkMessageType::ServerErrorEvent);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->explanation(),
              QStringLiteral("You need to login first to perform this action: ") + longPost.toString().left(1024)
                  + QStringLiteral("…"));
    const PingResponse strayResponse(9, 1, 2);
    // A response type sent before login meets the same gate. Only the prefix is checked here.
    error = client->ask<ServerErrorEvent>(strayResponse, NetworkMessageType::ServerErrorEvent);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->explanation().startsWith(QStringLiteral("You need to login first to perform this action: ")));

    ASSERT_EQ(login(client, "alice", "alice-password")->status(), LoginResponseStatus::Success);

    // Granted, but nobody serves it.
    error = client->ask<ServerErrorEvent>(SendInviteRequest(2, 1, 2), NetworkMessageType::ServerErrorEvent);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->explanation(), QStringLiteral("Unhandled case: 248"));

    // A response type is nothing a client may send.
    LogCapture log;
    // After login, the same stray response is refused by the permission manager instead. The
    // explanation ends with a period, and a warning names the operation and the user.
    error = client->ask<ServerErrorEvent>(strayResponse, NetworkMessageType::ServerErrorEvent);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->explanation(), QStringLiteral("Permission denied: PermissionManager: Unexpected NetworkMessage: ")
                                        + strayResponse.toString() + QLatin1Char('.'));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Permission denied, operation 'PingResponse', user 'alice', "
                                                          "denial reason: 'PermissionManager: Unexpected NetworkMessage: ")));

    // A refused request gets its own response with the denial.
    log.clear();
    // Alice may not suspend bob. The refusal comes as a typed SetUserStatusResponse with request
    // id 3, not as a ServerErrorEvent, and bob stays active.
    const std::unique_ptr<SetUserStatusResponse> refused = client->ask<SetUserStatusResponse>(
        SetUserStatusRequest(3, m_bob.userId(), UserStatus::Suspended), NetworkMessageType::SetUserStatusResponse);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->requestId(), 3);
    EXPECT_EQ(refused->error().errorCode(), ResponseErrorCode::CommonError);
    EXPECT_TRUE(refused->error().errorText().startsWith(QStringLiteral("Permission denied")))
        << refused->error().errorText().toStdString();
    EXPECT_TRUE(refused->error().errorText().endsWith(QLatin1Char('.')));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("\"Permission denied, operation 'SetUserStatusRequest', "
                                                          "user 'alice', denial reason: '")));
    EXPECT_EQ(m_engine->userEngine()->findUserByUserId(m_bob.userId()).status(), UserStatus::Active);

    // Pre-login requests stay served without a permission check.
    EXPECT_TRUE(client->ask<HandshakeResponse>(HandshakeRequest(4, 21, HostPort(), {}),
                                               NetworkMessageType::HandshakeResponse));
}

// A request whose arguments do not read reaches the processor as the null
// request of its type and is answered like a refusal, before login and after;
// the connection goes on serving.
TEST_F(NetworkMessageProcessorTest, RequestWhoseArgumentsDoNotReadIsAnsweredAndTheConnectionStaysUsable)
{
    // Builds a raw frame body: the type id as a little-endian 16-bit value, then the serialized
    // arguments. This bypasses the message classes, so arguments the type cannot read can be sent.
    const auto bytesOf = [](NetworkMessageType type, const ArgList &args) {
        QByteArray bytes(2, '\0');
        qToLittleEndian<quint16>(quint16(type.toInt()), bytes.data());
        return bytes + args.toByteArray();
    };
    // Request id 7, then two Int64 lists of lengths 2 and 1. Reading is expected to fail after the
    // id has been read, so the answer still carries 7.
    ArgList listsOfTwoLengths;
    listsOfTwoLengths.appendInt32(7);
    listsOfTwoLengths.appendInt64List({1, 2});
    listsOfTwoLengths.appendInt64List({5});
    ArgList idOnly;
    idOnly.appendInt32(8);
    // A string sits where the request id should be, so even the id cannot be read, and the typed
    // answer carries 0.
    ArgList idOfAnotherType;
    idOfAnotherType.appendString(QStringLiteral("x"));
    // The last case shows that reading the arguments comes before the login gate: a post-login
    // type sent before login gets its typed response with the read error, not the login-gate text.
    const struct
    {
        const char *name;
        bool loggedIn;
        QByteArray bytes;
        NetworkMessageType answerType; // the typed response, or ServerErrorEvent
        qint32 requestId;
        QString typeName;
    } cases[] = {
        {"lists of two lengths", true, bytesOf(NetworkMessageType::SetTextMessagesReadTimestampsRequest, listsOfTwoLengths),
         NetworkMessageType::SetTextMessagesReadTimestampsResponse, 7, "SetTextMessagesReadTimestampsRequest"},
        {"no typed error response", true, bytesOf(NetworkMessageType::AttachmentChunkRequest, idOnly),
         NetworkMessageType::ServerErrorEvent, 0, "AttachmentChunkRequest"},
        {"unreadable request id", true, bytesOf(NetworkMessageType::CreateTextMessageRequest, idOfAnotherType),
         NetworkMessageType::CreateTextMessageResponse, 0, "CreateTextMessageRequest"},
        {"before login", false, bytesOf(NetworkMessageType::HandshakeRequest, idOnly),
         NetworkMessageType::HandshakeResponse, 8, "HandshakeRequest"},
        {"before login, a post-login type", false, bytesOf(NetworkMessageType::CreateTextMessageRequest, idOnly),
         NetworkMessageType::CreateTextMessageResponse, 8, "CreateTextMessageRequest"},
    };
    ProtocolClient *loggedIn = loggedInClient(QStringLiteral("alice"), QStringLiteral("alice-password"));
    ProtocolClient *anonymous = connectProtocolClient();
    // Drains everything queued after login, such as the UDP key event, so each case's final
    // pendingTypes() check starts from an empty queue.
    for (const NetworkMessageType type : loggedIn->pendingTypes(300)) {
        loggedIn->take<NetworkMessage>(type, 0);
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProtocolClient *client = c.loggedIn ? loggedIn : anonymous;
        // The framed bytes go straight to the socket, not through send().
        client->socket()->write(DataFrame(c.bytes).toByteArray());
        const QString text = QStringLiteral("Cannot read the arguments of ") + c.typeName;
        if (c.answerType == NetworkMessageType::ServerErrorEvent) {
            const auto error = client->take<ServerErrorEvent>(NetworkMessageType::ServerErrorEvent);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->explanation(), text);
        } else {
            const auto answer = client->take<Response>(c.answerType);
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->requestId(), c.requestId);
            EXPECT_EQ(answer->error(), ResponseError(ResponseErrorCode::CommonError, text));
        }
        // After each case, a ping shows the connection still serves. Nothing else may remain
        // queued, so the bad message got exactly one answer.
        const auto pong = client->ask<PingResponse>(PingRequest(++m_requestId, 5, 0), NetworkMessageType::PingResponse);
        ASSERT_TRUE(pong);
        EXPECT_EQ(pong->error(), ResponseError());
        EXPECT_TRUE(client->pendingTypes().isEmpty());
    }
}

TEST_F(NetworkMessageProcessorTest, ARealClientHandshakesLogsInUsesItsSessionAndLogsOut)
{
    ProtocolClient *client = connectProtocolClient();
    ASSERT_TRUE(client->ask<HandshakeResponse>(HandshakeRequest(1, kProtocolVersion, HostPort(), {}),
                                               NetworkMessageType::HandshakeResponse));
    const std::unique_ptr<LoginResponse> loggedIn = login(client, "alice", "alice-password");
    ASSERT_TRUE(loggedIn);
    ASSERT_EQ(loggedIn->status(), LoginResponseStatus::Success);
    UserSession *session = sessionPool()->findUserSessionByUserSessionId(loggedIn->userSessionId());
    ASSERT_NE(session, nullptr);

    // A ping now counts for the session.
    ASSERT_TRUE(client->ask<PingResponse>(PingRequest(2, 1, 42), NetworkMessageType::PingResponse));
    // Once logged in, the ping's third argument, 42, is recorded as the session's ping time.
    ASSERT_EQ(session->pingTimes().pingTimes().size(), 1);
    EXPECT_EQ(session->pingTimes().pingTimes().constLast(), 42);

    const std::unique_ptr<SetPresenceStatusResponse> presenceSet = client->ask<SetPresenceStatusResponse>(
        SetPresenceStatusRequest(3, PresenceStatus::Away), NetworkMessageType::SetPresenceStatusResponse);
    ASSERT_TRUE(presenceSet);
    EXPECT_EQ(presenceSet->error(), ResponseError());
    QCoreApplication::processEvents(); // the refresh is queued for the next turn
    const std::unique_ptr<PresenceStatusesResponse> statuses = client->ask<PresenceStatusesResponse>(
        PresenceStatusesRequest(4, FlatSet<qint64>{m_alice.userId(), m_bob.userId()}),
        NetworkMessageType::PresenceStatusesResponse);
    ASSERT_TRUE(statuses);
    // Alice shares no room with bob: only her own status.
    EXPECT_EQ(statuses->presenceStatuses().keys(), QList<qint64>{m_alice.userId()});
    EXPECT_EQ(statuses->presenceStatuses().value(m_alice.userId()), PresenceStatus(PresenceStatus::Away));

    const std::unique_ptr<UserSessionInfosResponse> infos = client->ask<UserSessionInfosResponse>(
        UserSessionInfosRequest(5, m_alice.userId()), NetworkMessageType::UserSessionInfosResponse);
    ASSERT_TRUE(infos);
    ASSERT_EQ(infos->userSessionInfos().size(), 1);
    // The one session listed is this client's, matched by its id hash.
    EXPECT_EQ(infos->userSessionInfos().first().userSessionIdHash(), session->userSessionIdHash());

    const std::unique_ptr<LogoutResponse> loggedOut =
        client->ask<LogoutResponse>(LogoutRequest(6), NetworkMessageType::LogoutResponse);
    ASSERT_TRUE(loggedOut);
    EXPECT_EQ(loggedOut->requestId(), 6);
    EXPECT_EQ(loggedOut->error(), ResponseError());
    // Logout is answered first. Then the server closes the connection and removes the session,
    // leaving the pool empty.
    EXPECT_TRUE(client->waitForDisconnected());
    EXPECT_EQ(sessionPool()->userSessionCount(), 0);
}

TEST_F(NetworkMessageProcessorTest, ASessionIsDeletedByItsOwnerOrAnAdministratorOnly)
{
    ProtocolClient *alice = loggedInClient("alice", "alice-password");
    ProtocolClient *bob = loggedInClient("bob", "bob-password");
    ProtocolClient *carol = loggedInClient("carol", "carol-password");
    UserSession *bobSession = sessionPool()->userSessionsByUserId(m_bob.userId()).value(0);
    ASSERT_NE(bobSession, nullptr);
    const QByteArray bobHash = bobSession->userSessionIdHash();

    // Alice neither owns bob's session nor is an administrator, so she gets a fixed denial. The 20
    // ms wait shows nothing removes the session later.
    std::unique_ptr<DeleteUserSessionResponse> response = alice->ask<DeleteUserSessionResponse>(
        DeleteUserSessionRequest(1, bobHash), NetworkMessageType::DeleteUserSessionResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error(), ResponseError(ResponseErrorCode::CommonError, QStringLiteral("Permission denied.")));
    QTest::qWait(20);
    EXPECT_EQ(sessionPool()->findUserSessionByUserSessionIdHash(bobHash), bobSession);

    // A hash that matches no session is answered without an error.
    response = alice->ask<DeleteUserSessionResponse>(DeleteUserSessionRequest(2, QByteArray(16, '\x01')),
                                                     NetworkMessageType::DeleteUserSessionResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error(), ResponseError());

    // Carol, the administrator, may delete bob's session. Bob's connection then closes and the
    // hash no longer resolves.
    response = carol->ask<DeleteUserSessionResponse>(DeleteUserSessionRequest(3, bobHash),
                                                     NetworkMessageType::DeleteUserSessionResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error(), ResponseError());
    EXPECT_TRUE(bob->waitForDisconnected());
    EXPECT_EQ(sessionPool()->findUserSessionByUserSessionIdHash(bobHash), nullptr);

    // One's own current session: answered, then the connection closes.
    const QByteArray aliceHash = sessionPool()->userSessionsByUserId(m_alice.userId()).value(0)->userSessionIdHash();
    response = alice->ask<DeleteUserSessionResponse>(DeleteUserSessionRequest(4, aliceHash),
                                                     NetworkMessageType::DeleteUserSessionResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error(), ResponseError());
    EXPECT_TRUE(alice->waitForDisconnected());
}

TEST_F(NetworkMessageProcessorTest, ConnectionInitReattachesToAnExistingSessionOnly)
{
    ProtocolClient *first = connectProtocolClient();
    const std::unique_ptr<LoginResponse> loggedIn = login(first, "alice", "alice-password");
    ASSERT_TRUE(loggedIn);

    ProtocolClient *second = connectProtocolClient();
    // A second connection given the first login's session id joins that session and can send
    // post-login requests at once.
    std::unique_ptr<InitConnectionResponse> init = second->ask<InitConnectionResponse>(
        InitConnectionRequest(1, loggedIn->userSessionId()), NetworkMessageType::InitConnectionResponse);
    ASSERT_TRUE(init);
    EXPECT_EQ(init->status(), InitConnectionResponse::Success);
    EXPECT_TRUE(second->ask<UserSessionInfosResponse>(UserSessionInfosRequest(2, m_alice.userId()),
                                                      NetworkMessageType::UserSessionInfosResponse));

    ProtocolClient *third = connectProtocolClient();
    // A made-up 32-byte id and an empty id both give UserSessionNotFoundError. The connection
    // stays unbound, so the next request meets the login gate.
    for (const QByteArray &madeUp : {QByteArray(32, 'z'), QByteArray()}) {
        init = third->ask<InitConnectionResponse>(InitConnectionRequest(3, madeUp),
                                                  NetworkMessageType::InitConnectionResponse);
        ASSERT_TRUE(init);
        EXPECT_EQ(init->status(), InitConnectionResponse::UserSessionNotFoundError);
    }
    const std::unique_ptr<ServerErrorEvent> error =
        third->ask<ServerErrorEvent>(UserSessionInfosRequest(4, m_alice.userId()), NetworkMessageType::ServerErrorEvent);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->explanation().startsWith(QStringLiteral("You need to login first to perform this action: ")));
}

struct SecondLoginCase
{
    const char *name;
    ClientType clientType;
    const char *deviceToken;
    const char *secondUserName;
    const char *secondPassword;
};

// A connection keeps the session of its first login: a second login on it,
// as the same user or another, is refused, makes no session and changes
// nothing the connection's later requests act as.
TEST_F(NetworkMessageProcessorTest, ALoginOnABoundConnectionIsRefusedAndMakesNoSession)
{
    // In the mobile cases the device token is reused. On a fresh connection that would join the
    // existing session, so these cases show the binding rule takes precedence.
    const QList<SecondLoginCase> cases = {
        {"same user, desktop", ClientType::Windows, "", "alice", "alice-password"},
        {"another user, desktop", ClientType::Windows, "", "bob", "bob-password"},
        {"same user, same mobile device", ClientType::Android, "token-1", "alice", "alice-password"},
        {"another user, same mobile device", ClientType::Android, "token-2", "bob", "bob-password"},
        {"wrong password", ClientType::Windows, "", "alice", "wrong"},
    };
    for (const SecondLoginCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProtocolClient *client = connectProtocolClient();
        const auto first = login(client, "alice", "alice-password", c.clientType, QString::fromLatin1(c.deviceToken));
        ASSERT_TRUE(first);
        ASSERT_EQ(first->status(), LoginResponseStatus::Success);
        // Takes the first login's UDP key event, so the later check sees only an event caused by
        // the second login.
        ASSERT_TRUE(client->take<UdpCryptKeyChangedEvent>(NetworkMessageType::UdpCryptKeyChangedEvent));
        TcpConnection *connection = m_messageConnections.last();
        const int sessionCount = sessionPool()->userSessionCount();

        LogCapture log;
        const auto second = login(client, QString::fromLatin1(c.secondUserName), QString::fromLatin1(c.secondPassword),
                                  c.clientType, QString::fromLatin1(c.deviceToken));
        ASSERT_TRUE(second);
        EXPECT_EQ(second->requestId(), m_requestId);
        // The second login is refused with UnknownError, an empty session id, and a user id that
        // is neither alice's nor bob's.
        EXPECT_EQ(second->status(), LoginResponseStatus::UnknownError);
        EXPECT_TRUE(second->userSessionId().isEmpty());
        EXPECT_NE(second->userId(), m_alice.userId());
        EXPECT_NE(second->userId(), m_bob.userId());
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Login refused: the connection is already bound")));

        // Waits 50 ms so any late session creation would show in the count.
        QTest::qWait(50);
        EXPECT_EQ(sessionPool()->userSessionCount(), sessionCount);
        EXPECT_TRUE(sessionPool()->userSessionsByUserId(m_bob.userId()).isEmpty());
        EXPECT_EQ(connection->userSessionId(), first->userSessionId());
        EXPECT_FALSE(client->pendingTypes().contains(NetworkMessageType::UdpCryptKeyChangedEvent));
        // The connection goes on as alice's.
        ASSERT_TRUE(client->ask<PingResponse>(PingRequest(1, 1, 7), NetworkMessageType::PingResponse));
        const UserSession *session = sessionPool()->findUserSessionByUserSessionId(first->userSessionId());
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->userId(), m_alice.userId());
        // The ping's 7 is recorded in alice's session, so the connection still acts as her.
        EXPECT_EQ(session->pingTimes().pingTimes().constLast(), 7);
    }
}

// Logins that a client sends at once on one connection: the first binds it,
// the second is refused, and only one session exists.
TEST_F(NetworkMessageProcessorTest, LoginsSentTogetherOnOneConnectionBindItOnce)
{
    ProtocolClient *client = connectProtocolClient();
    // Both logins are sent before either answer is read, so the second arrives while the
    // connection is bound by the first or is being bound.
    client->send(LoginRequest(1, QStringLiteral("alice"), QStringLiteral("alice-password"), ClientType::Windows,
                              QString(), false));
    client->send(
        LoginRequest(2, QStringLiteral("bob"), QStringLiteral("bob-password"), ClientType::Windows, QString(), false));
    const auto first = client->take<LoginResponse>(NetworkMessageType::LoginResponse);
    const auto second = client->take<LoginResponse>(NetworkMessageType::LoginResponse);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->requestId(), 1);
    EXPECT_EQ(first->status(), LoginResponseStatus::Success);
    EXPECT_EQ(second->requestId(), 2);
    EXPECT_EQ(second->status(), LoginResponseStatus::UnknownError);
    QTest::qWait(50);
    // After a wait, only one session exists, and it is the one the connection is bound to.
    EXPECT_EQ(sessionPool()->userSessionCount(), 1);
    EXPECT_EQ(m_messageConnections.last()->userSessionId(), first->userSessionId());
}

// Re-attaching a bound connection to another session, of the same user or
// another, is refused and leaves the binding; its own session's id answers 0.
TEST_F(NetworkMessageProcessorTest, ConnectionInitOnABoundConnectionKeepsItsSession)
{
    // Three sessions: alice's bound to this connection, a second one of alice's, and bob's.
    ProtocolClient *alice = connectProtocolClient();
    const auto aliceLogin = login(alice, "alice", "alice-password");
    ASSERT_TRUE(aliceLogin);
    TcpConnection *aliceConnection = m_messageConnections.last();
    const auto aliceOtherLogin = login(connectProtocolClient(), "alice", "alice-password");
    const auto bobLogin = login(connectProtocolClient(), "bob", "bob-password");
    ASSERT_TRUE(aliceOtherLogin && bobLogin);
    (void)alice->take<UdpCryptKeyChangedEvent>(NetworkMessageType::UdpCryptKeyChangedEvent);

    struct Case
    {
        const char *label;
        QByteArray userSessionId;
        InitConnectionResponse::Status status;
    };
    // Every other id, even one that matches no session, is answered with UnknownError rather than
    // UserSessionNotFoundError, because the connection is already bound.
    const QList<Case> cases = {
        {"another user's session", bobLogin->userSessionId(), InitConnectionResponse::UnknownError},
        {"the same user's other session", aliceOtherLogin->userSessionId(), InitConnectionResponse::UnknownError},
        {"a made-up id", QByteArray(32, 'z'), InitConnectionResponse::UnknownError},
        {"its own session", aliceLogin->userSessionId(), InitConnectionResponse::Success},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const auto init = alice->ask<InitConnectionResponse>(InitConnectionRequest(++m_requestId, c.userSessionId),
                                                             NetworkMessageType::InitConnectionResponse);
        ASSERT_TRUE(init);
        EXPECT_EQ(init->requestId(), m_requestId);
        EXPECT_EQ(init->status(), c.status);
        EXPECT_EQ(aliceConnection->userSessionId(), aliceLogin->userSessionId());
        const bool isOwnSession = c.userSessionId == aliceLogin->userSessionId();
        // The pool lists this connection under a session id only for its own session, so no
        // refused attempt added a binding.
        EXPECT_EQ(m_server->tcpConnectionPool()->connectionsByUserSessionId(c.userSessionId).contains(aliceConnection),
                  isOwnSession);
    }
    // No UDP key event is sent for any of these attempts, not even for the connection's own
    // session.
    EXPECT_FALSE(alice->pendingTypes(50).contains(NetworkMessageType::UdpCryptKeyChangedEvent));
    EXPECT_EQ(sessionPool()->userSessionCount(), 3);
}

// A mobile session restored after a restart is re-attached on a new
// connection: the client gets the session's current UDP key right after the
// answer, as at login.
TEST_F(NetworkMessageProcessorTest, ASessionReattachedAfterARestartGetsItsUdpKey)
{
    const auto loggedIn = login(connectProtocolClient(), "alice", "alice-password", ClientType::Android,
                                QStringLiteral("device-token"));
    ASSERT_TRUE(loggedIn);
    ASSERT_EQ(loggedIn->status(), LoginResponseStatus::Success);
    ASSERT_TRUE(waitUntilPassEnds(m_engine.get())) << "the snapshot is committed";

    // m_messageConnections is also cleared, so last() later refers to a connection of the new
    // server.
    m_protocolClients.clear();
    m_clients.clear();
    m_messageConnections.clear();
    m_server.reset();
    m_engine.reset();
    m_storage = server_test::openServerStorage(m_dir.filePath("kestro_server_database_v9.db"));
    m_engine = std::make_unique<engine_impl::EngineImpl>(m_storage, nullptr);
    startServer();
    createProcessor();
    UserSession *restored = nullptr;
    // The session and its UDP key are restored some time after start, so the test polls for up to
    // 30 s before connecting.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            restored = sessionPool()->findUserSessionByUserSessionId(loggedIn->userSessionId());
            return restored && !restored->udpCryptKey().isEmpty();
        },
        30000));

    ProtocolClient *client = connectProtocolClient();
    client->send(InitConnectionRequest(1, loggedIn->userSessionId()));
    // Waits until the key event has arrived, then compares its queue position with the init
    // response's.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return client->pendingTypes().contains(NetworkMessageType::UdpCryptKeyChangedEvent); }, 30000));
    const QList<NetworkMessageType> order = client->pendingTypes();
    EXPECT_LT(order.indexOf(NetworkMessageType::InitConnectionResponse),
              order.indexOf(NetworkMessageType::UdpCryptKeyChangedEvent));
    const auto init = client->take<InitConnectionResponse>(NetworkMessageType::InitConnectionResponse);
    ASSERT_TRUE(init);
    EXPECT_EQ(init->status(), InitConnectionResponse::Success);
    const auto key = client->take<UdpCryptKeyChangedEvent>(NetworkMessageType::UdpCryptKeyChangedEvent);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->udpCryptKey(), restored->udpCryptKey());
    EXPECT_EQ(m_messageConnections.last()->userSessionId(), loggedIn->userSessionId());
}

TEST_F(NetworkMessageProcessorTest, AStorageFailureIsAnsweredAndTheNextRequestIsServed)
{
    // Removes the property row of type 11 and makes any insert of that type abort, so the
    // handshake's write fails in the storage.
    execSql("DELETE FROM SERVER_PROPERTY WHERE TYPE = 11");
    execSql("CREATE TRIGGER REFUSE_SERVER_ID BEFORE INSERT ON SERVER_PROPERTY WHEN NEW.TYPE = 11 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    int events = 0;
    // Counts engine events: the failed request must emit none, and the later successful one
    // exactly one.
    QObject::connect(m_engine.get(), &Engine::engineEvent, m_server.get(), [&events] { ++events; });
    ProtocolClient *client = connectProtocolClient();
    LogCapture log;

    const std::unique_ptr<HandshakeResponse> failed =
        client->ask<HandshakeResponse>(HandshakeRequest(1, 21, HostPort(), {}), NetworkMessageType::HandshakeResponse);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->requestId(), 1);
    // The answer carries the storage failure text and no server id, and a critical log records the
    // failure.
    EXPECT_EQ(failed->error(), ResponseError(RequestHandler::storageFailureText()));
    EXPECT_TRUE(failed->kestroServerId().isEmpty());
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Request failed in the storage:")));

    // The connection goes on.
    ASSERT_TRUE(client->ask<PingResponse>(PingRequest(2, 5, 0), NetworkMessageType::PingResponse));
    // With the trigger dropped, the same request succeeds, so the failure left nothing that blocks
    // a retry.
    execSql("DROP TRIGGER REFUSE_SERVER_ID");
    const std::unique_ptr<HandshakeResponse> served =
        client->ask<HandshakeResponse>(HandshakeRequest(3, 21, HostPort(), {}), NetworkMessageType::HandshakeResponse);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->error(), ResponseError());
    EXPECT_EQ(served->kestroServerId().size(), 16);
    EXPECT_EQ(events, 1);
}

TEST_F(NetworkMessageProcessorTest, EveryMessageOfASessionCountsAsActivityButPreLoginRequestsDoNot)
{
    ProtocolClient *client = connectProtocolClient();
    const auto loggedIn = login(client, "alice", "alice-password", ClientType::Android, QStringLiteral("token"));
    ASSERT_TRUE(loggedIn);
    UserSessionExpirer *expirer =
        sessionPool()->findUserSessionByUserSessionId(loggedIn->userSessionId())->userSessionExpirer();
    // Login has already set the session's last-access time.
    qint64 lastAccess = expirer->lastAccessedByClientUtcMillis();

    // From a later millisecond on, a touch would show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentMSecsSinceEpoch() > lastAccess; }, 30000));
    ASSERT_TRUE(client->ask<PingResponse>(PingRequest(1, 1, 0), NetworkMessageType::PingResponse));
    // PingRequest is also served before login, so it is not counted: the time stays the same
    // although the clock has moved past it.
    EXPECT_EQ(expirer->lastAccessedByClientUtcMillis(), lastAccess);

    // A refused message is activity too.
    ASSERT_TRUE(client->ask<ServerErrorEvent>(PingResponse(2, 1, 2), NetworkMessageType::ServerErrorEvent));
    // A stray response after login is refused, yet it moves the last-access time forward.
    EXPECT_GT(expirer->lastAccessedByClientUtcMillis(), lastAccess);
}

TEST_F(NetworkMessageProcessorTest, TheWebPermissionCheckLogsItsDenialWithoutSecrets)
{
    LogCapture log;
    const UserSelfRegistrationRequest registration(1, QStringLiteral("newcomer"), QStringLiteral("very-secret-password"),
                                                   QStringLiteral("newcomer@example.org"), QStringLiteral("123456"));
    // Calls checkPermission directly with alice's id, as the web path does, without a connection.
    const Permission permission = m_processor->checkPermission(registration, m_alice.userId());
    EXPECT_FALSE(permission.isGranted());
    EXPECT_TRUE(permission.reason().startsWith(QStringLiteral("PermissionManager: Unexpected NetworkMessage: ")));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Permission denied, operation 'UserSelfRegistrationRequest', "
                                                          "user 'alice', denial reason: 'PermissionManager: ")));
    // The log must not contain the password carried by the request.
    EXPECT_FALSE(log.messages().join('\n').contains(QStringLiteral("very-secret-password")));

    // A denial without a reason says so.
    log.clear();
    // Alice may not read bob's session infos, and the manager gives no reason, logged as 'Not
    // specified'. Carol is granted the same request.
    EXPECT_FALSE(m_processor->checkPermission(UserSessionInfosRequest(2, m_bob.userId()), m_alice.userId()).isGranted());
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Permission denied, operation 'UserSessionInfosRequest', "
                                                          "user 'alice', denial reason: 'Not specified'")));
    EXPECT_TRUE(m_processor->checkPermission(UserSessionInfosRequest(3, m_bob.userId()), m_carol.userId()).isGranted());
}

// A request whose handler only reads opens no transaction, so its answer is
// not held for a commit; one that writes is answered only after its COMMIT.
TEST_F(NetworkMessageProcessorTest, ReadsOpenNoTransactionAndAWriteIsAnsweredAfterItsCommit)
{
    // Waits until the login's writes are committed, so the reads below start with nothing pending.
    ProtocolClient *client = loggedInClient(QStringLiteral("alice"), QStringLiteral("alice-password"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_engine->hasUncommittedWrites(); }, 30000));
    struct Served
    {
        bool uncommitted;
        int held;
    };
    QList<Served> served; // right after the processor, in the same emission
    // Runs after the processor's own slot for each message and records whether writes are pending
    // and how many answers the commit gate holds.
    QObject::connect(m_server.get(), &KestroServer::networkMessage, m_server.get(), [&] {
        served.append(Served{m_engine->hasUncommittedWrites(), m_server->commitGate()->heldCount()});
    });
    int commits = 0;
    QObject::connect(m_engine.get(), &Engine::transactionCommitted, m_server.get(), [&commits] { ++commits; });

    // Ping, presence statuses and session infos only read: nothing is pending, nothing is held,
    // and no commit happens.
    ASSERT_TRUE(client->ask<PingResponse>(PingRequest(++m_requestId, 1, 0), NetworkMessageType::PingResponse));
    ASSERT_TRUE(client->ask<PresenceStatusesResponse>(PresenceStatusesRequest(++m_requestId, FlatSet<qint64>{1, 2}),
                                                      NetworkMessageType::PresenceStatusesResponse));
    ASSERT_TRUE(client->ask<UserSessionInfosResponse>(UserSessionInfosRequest(++m_requestId, m_alice.userId()),
                                                      NetworkMessageType::UserSessionInfosResponse));
    ASSERT_EQ(served.size(), 3);
    for (const Served &read : served) {
        EXPECT_FALSE(read.uncommitted);
        EXPECT_EQ(read.held, 0);
    }
    EXPECT_EQ(commits, 0);

    // Creating a room writes, so its answer was held by the gate until at least one commit
    // released it.
    const auto created = client->ask<CreatePublicRoomResponse>(
        CreatePublicRoomRequest(++m_requestId, QStringLiteral("written")), NetworkMessageType::CreatePublicRoomResponse);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->error(), ResponseError());
    ASSERT_EQ(served.size(), 4);
    EXPECT_TRUE(served.last().uncommitted);
    EXPECT_GE(served.last().held, 1) << "the answer waited for the commit";
    EXPECT_GE(commits, 1);
}

} // namespace network_message_processor_test
