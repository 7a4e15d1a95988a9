/*
 * Drives request handlers of the network message processor in-process, without a socket:
 * runHandler starts a handler with a receiver and hands back its single response. The fixture
 * creates users 1 and 3 and adds helpers that renew web API tokens as user 3 and read back the
 * stored ones. Two local handler subclasses write twice, or answer zero or two times. The tests
 * cover a web login, token renewal that stores only a SHA-1 digest, rollback of every write of a
 * request whose storage fails, handler lifetime and a single answer, a login beside a session
 * already scheduled for deletion, and the refused stateless entry point.
 */
#include "processor_test_support.h"

#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/session/logout_request.h"
#include "client_server_protocol/session/renew_web_api_access_token_request.h"
#include "client_server_protocol/session/renew_web_api_access_token_response.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/user_session.h"
#include "log_capture.h"
#include "network_message_processor/impl/login_via_local_database_routine.h"
#include "network_message_processor/impl/typed_request_handler.h"
#include "network_message_processor/impl/user_session_deletion.h"
#include "handler_run.h"
#include "network_message_processor/request_handler.h"
#include "persistent_data_entities/server_property/web_api_access_tokens.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QPointer>

namespace request_handler_test {

using namespace client_server_protocol;

// Writes the server id, then the web API tokens: a refused second write must
// take the first with it.
class TwoWritesHandler : public network_message_processor_impl::TypedRequestHandler<LogoutRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    // Two writes in one handler run. The rollback test refuses the second write with a database
    // trigger and expects neither write to remain, nor any engine event from the first.
    Response *handle() override
    {
        ServerPropertyEngine *properties = server()->engine()->serverPropertyEngine();
        properties->setServerId(QByteArray(16, 'B'));
        WebApiAccessTokens tokens;
        tokens.insert(WebApiAccessToken(1, -1, QByteArray(20, 't')));
        properties->setWebApiAccessTokens(tokens);
        // The response is built whatever the writes did. When storage fails, the test expects a
        // LogoutResponse that keeps this request id but carries the storage failure text.
        return new LogoutResponse(m_request.requestId(), {});
    }
};

// Answers nothing, or tries to answer twice.
class SilentHandler : public network_message_processor_impl::TypedRequestHandler<LogoutRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    // Calls finalize twice without start(). Only the response with request id 1 is expected to
    // reach responseCreated; the second is logged as critical and dropped.
    void answerTwice()
    {
        finalize(new LogoutResponse(1, {}));
        finalize(new LogoutResponse(2, {}));
    }
};

class RequestHandlerTest : public processor_test::ProcessorFixture
{
protected:
    // Alice (id 1) is used by the web login test. User 3, created with the extra flags, is the
    // requester of every token renewal.
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        createUser(1, QStringLiteral("alice"), QStringLiteral("alice-password"));
        createUser(3, QStringLiteral("carol"), QStringLiteral("carol-password"), UserStatus::Active, true);
    }

    // Starts the handler with a receiver, as the web API does, and waits for its one response.
    std::unique_ptr<Response> run(RequestHandler *handler)
    {
        // runHandler counts the responses. More than one fails the test; none leaves the returned
        // pointer empty.
        HandlerRun run = runHandler(handler, m_server.get());
        EXPECT_LE(run.responseCount, 1);
        return std::move(run.response);
    }

    QByteArray renewToken(qint64 targetUserId)
    {
        // Renews the target user's token on behalf of user 3, with request id 7.
        const std::unique_ptr<Response> response = run(m_processor->createPostLoginRequestHandler(
            RenewWebApiAccessTokenRequest(7, targetUserId, 0), 3, QByteArray(32, 's')));
        EXPECT_TRUE(response && response->type() == NetworkMessageType::RenewWebApiAccessTokenResponse);
        // An empty array means no usable answer came, which the unknown-user check relies on.
        return response ? static_cast<RenewWebApiAccessTokenResponse *>(response.get())->webApiAccessToken()
                        : QByteArray();
    }

    // Read from the server property engine rather than from a response, so the tests see what was
    // actually stored.
    WebApiAccessTokens storedTokens() { return m_engine->serverPropertyEngine()->webApiAccessTokens(); }
};

// Before it runs, a pre-login handler for a web client has no connection, no session and user id
// -1. Only the run logs in and registers a session in the pool.
TEST_F(RequestHandlerTest, AWebLoginIsAnsweredWithoutAConnection)
{
    RequestHandler *handler = m_processor->createPreLoginRequestHandler(
        LoginRequest(5, QStringLiteral("alice"), QStringLiteral("alice-password"), ClientType::Web, QString(), false));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->tcpConnection(), nullptr);
    EXPECT_EQ(handler->userSession(), nullptr);
    EXPECT_EQ(handler->userId(), -1);
    const std::unique_ptr<Response> response = run(handler);
    ASSERT_TRUE(response);
    const auto *login = static_cast<const LoginResponse *>(response.get());
    EXPECT_EQ(login->requestId(), 5);
    EXPECT_EQ(login->status(), LoginResponseStatus::Success);
    EXPECT_EQ(login->userId(), 1);
    EXPECT_NE(sessionPool()->findUserSessionByUserSessionId(login->userSessionId()), nullptr);
    EXPECT_EQ(m_processor->server(), m_server.get());
}

TEST_F(RequestHandlerTest, TokenRenewalStoresOnlyTheDigestAndReplacesTheOldToken)
{
    // Two renewals for user 1 each return a new 16-byte token. Only the SHA-1 digest of the latest
    // is kept, with expiry -1, and the first token no longer resolves to any user.
    const QByteArray first = renewToken(1);
    const QByteArray second = renewToken(1);
    ASSERT_EQ(first.size(), 16);
    ASSERT_EQ(second.size(), 16);
    EXPECT_NE(first, second);
    const WebApiAccessTokens tokens = storedTokens();
    ASSERT_EQ(tokens.userIdToTokenMap().size(), 1);
    const WebApiAccessToken stored = tokens.userIdToTokenMap().value(1);
    EXPECT_EQ(stored.token(), QCryptographicHash::hash(second, QCryptographicHash::Sha1));
    EXPECT_EQ(stored.expireUtcInMillis(), -1);
    EXPECT_EQ(tokens.userIdByToken(QCryptographicHash::hash(second, QCryptographicHash::Sha1)), 1);
    // userIdByToken answers -1 for a digest it does not hold.
    EXPECT_EQ(tokens.userIdByToken(QCryptographicHash::hash(first, QCryptographicHash::Sha1)), -1);

    LogCapture log;
    // An unknown target yields no token, a critical log line and no change to the stored map.
    EXPECT_TRUE(renewToken(99).isEmpty());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("User not found by userId=99")));
    EXPECT_EQ(storedTokens().userIdToTokenMap().size(), 1);
}

TEST_F(RequestHandlerTest, AFailedWriteRollsBackTheWholeRequestAndDropsItsEvents)
{
    // Stores a first server id and waits for its pass, so the later check can tell a rolled-back
    // write apart from one never made.
    m_engine->serverPropertyEngine()->setServerId(QByteArray(16, 'A'));
    ASSERT_TRUE(waitUntilPassEnds(m_engine.get()));
    // The trigger aborts the SERVER_PROPERTY inserts it matches with 'refused'. The handler's
    // second write then fails after its first has already gone through.
    execSql("CREATE TRIGGER REFUSE_TOKENS BEFORE INSERT ON SERVER_PROPERTY WHEN NEW.TYPE = 2 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    int events = 0;
    // Counts engine events on the server's thread; the rolled-back request must emit none.
    QObject::connect(m_engine.get(), &Engine::engineEvent, m_server.get(), [&events] { ++events; });

    auto *handler = new TwoWritesHandler(LogoutRequest(4));
    // Initialised by hand because the handler is built outside the processor; it runs as user 1.
    handler->init(1, m_server.get(), QByteArray(), QByteArray(32, 's'));
    const std::unique_ptr<Response> response = run(handler);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->type(), NetworkMessageType::LogoutResponse);
    EXPECT_EQ(response->requestId(), 4);
    // Type and request id are kept, but the answer carries the storage failure text instead of a
    // success.
    EXPECT_EQ(response->error(), ResponseError(RequestHandler::storageFailureText()));
    EXPECT_EQ(events, 0);
    // The first write of the failed request is gone too: the server id is still the one stored
    // before it.
    EXPECT_EQ(m_engine->serverPropertyEngine()->serverId(), QByteArray(16, 'A'));
    EXPECT_TRUE(storedTokens().userIdToTokenMap().isEmpty());

    // The next request is served.
    execSql("DROP TRIGGER REFUSE_TOKENS");
    EXPECT_EQ(renewToken(1).size(), 16);
    // Exactly one event, the renewal's own. Nothing held back from the failed request was emitted
    // together with it.
    EXPECT_EQ(events, 1);
}

TEST_F(RequestHandlerTest, AHandlerEndsOnTheNextTurnAndAnswersAtMostOnce)
{
    // Nothing to answer: still deleted on the next turn.
    QPointer<RequestHandler> silent(new SilentHandler(LogoutRequest(1)));
    silent->init(1, m_server.get(), QByteArray(), QByteArray());
    silent->start();
    // start() returns before the handler is deleted. The QPointer turns null once deleteLater runs
    // on a later event loop turn.
    EXPECT_FALSE(silent.isNull());
    EXPECT_TRUE(QTest::qWaitFor([&] { return silent.isNull(); }, 30000));

    auto *twice = new SilentHandler(LogoutRequest(1));
    twice->init(1, m_server.get(), QByteArray(), QByteArray());
    QList<qint32> answered;
    // The receiver owns every response it is given and deletes it.
    QObject::connect(twice, &RequestHandler::responseCreated, m_server.get(), [&](Response *response) {
        answered.append(response->requestId());
        delete response;
    });
    LogCapture log;
    twice->answerTwice();
    // Only the first finalize reaches the receiver. The second is logged and dropped, and the
    // handler still deletes itself afterwards.
    EXPECT_EQ(answered, QList<qint32>{1});
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("A second response of one handler is dropped:")));
    QPointer<RequestHandler> twiceAlive(twice);
    EXPECT_TRUE(QTest::qWaitFor([&] { return twiceAlive.isNull(); }, 30000));

    // A response that nobody receives is deleted (the sanitizer build checks the leak).
    auto *unheard = new SilentHandler(LogoutRequest(1));
    unheard->init(1, m_server.get(), QByteArray(), QByteArray());
    // No receiver is connected, so the handler has to free both responses itself.
    unheard->answerTwice();
}

TEST_F(RequestHandlerTest, AMobileLoginDoesNotReuseASessionAboutToEnd)
{
    // An Android session of alice with the token string 'token' is scheduled for deletion, so it
    // is still in the pool when the login runs.
    UserSession *ending = sessionPool()->createUserSession(1, UserSession::generateUserSessionId(), ClientType::Android,
                                                           QStringLiteral("token"), QString(), QByteArray(), false);
    network_message_processor_impl::scheduleUserSessionDeletion(ending);
    EXPECT_TRUE(network_message_processor_impl::isUserSessionDeletionScheduled(ending));

    // A login with the same client type and the same token string must create a new session rather
    // than take over the ending one.
    auto *routine = new network_message_processor_impl::LoginViaLocalDatabaseRoutine(
        LoginRequest(1, QStringLiteral("alice"), QStringLiteral("alice-password"), ClientType::Android,
                     QStringLiteral("token"), false),
        m_server.get());
    QByteArray sessionId;
    QObject::connect(routine, &network_message_processor_impl::LoginViaLocalDatabaseRoutine::done, m_server.get(),
                     [&](const LoginResponse &response, UserSession *session) {
                         EXPECT_EQ(response.status(), LoginResponseStatus::Success);
                         ASSERT_NE(session, nullptr);
                         sessionId = session->userSessionId();
                     });
    // done must have fired by the time startAndDeleteLater returns, because sessionId is checked
    // right after it.
    routine->startAndDeleteLater();
    EXPECT_EQ(sessionId.size(), 32);
    EXPECT_NE(sessionId, ending->userSessionId());
    // The ending session goes once its deletion timer and deleteLater have run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sessionPool()->userSessionsByUserId(1).size() == 1; }, 30000));
    const QList<UserSession *> sessions = sessionPool()->userSessionsByUserId(1);
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_EQ(sessions.first()->userSessionId(), sessionId);
}

TEST_F(RequestHandlerTest, StatelessRequestsAreNotServed)
{
    // The stateless entry point refuses every request: it returns a null response and the text
    // 'Unsupported'.
    const RequestResult result = m_processor->handleStatelessRequest(LogoutRequest(1), 1);
    // The slot must stay reachable through the meta-object under this exact signature, so
    // string-based invocation can still find it.
    EXPECT_GE(m_processor->metaObject()->indexOfSlot(
                  "handleStatelessRequest(client_server_protocol::Request,qint64)"),
              0);
    EXPECT_TRUE(result.m_response.isNull());
    EXPECT_EQ(result.m_errorText, QStringLiteral("Unsupported"));
    EXPECT_STREQ(m_processor->metaObject()->className(), "NetworkMessageProcessor");
}

} // namespace request_handler_test
