/*
 * Tests directory logins through the processor's pre-login handler against a test directory server
 * started once for the whole suite. Each test first points the directory options at a port, which
 * may be the working directory, its encrypted port, a closed port, or a local listener that
 * accepts connections and never answers. It then sends a LoginRequest and checks the LoginResponse
 * status, the local user written for a directory login, the sessions in the pool and the log
 * lines. Comparing the working server with the silent listener shows whether a login reached the
 * directory at all.
 */
#include "client_server_protocol/session/ping_request.h"
#include "client_server_protocol/session/ping_response.h"
#include "directory_test_support.h"
#include "handler_test_support.h"
#include "log_capture.h"
#include "qstring_printer.h"

#include <QtNetwork/QTcpServer>

namespace directory_login_test {

using namespace client_server_protocol;
using directory_test::SlapdSuite;

class DirectoryLoginTest : public handler_test::HandlerFixture
{
protected:
    // The directory server is started once per suite and stopped after its last test, so every
    // test shares its entries.
    static void SetUpTestSuite() { SlapdSuite::start(); }
    static void TearDownTestSuite() { SlapdSuite::stop(); }

    void SetUp() override
    {
        // A failed start is reported with its own message in each test, instead of showing up
        // later as unexplained login failures.
        ASSERT_TRUE(SlapdSuite::startError().isEmpty()) << SlapdSuite::startError().toStdString();
        HandlerFixture::SetUp();
        // The silent listener takes any free localhost port; connections to it are queued by the
        // system but never read, so a bind sent there waits forever.
        ASSERT_TRUE(m_silentDirectory.listen(QHostAddress::LocalHost));
    }

    // Directory options without the periodic import, so only logins talk to the directory.
    void useDirectory(quint16 port, const QString &adminPassword = QString::fromLatin1(SlapdServer::RootPassword),
                      bool isSslEnabled = false)
    {
        // Each call replaces the stored options, so a later call in the same test redirects any
        // login that starts after it.
        properties()->setDirectoryServerOptions(directory_test::options(
            port, true, false, 3600000, QString::fromLatin1(directory_test::peopleDn()), adminPassword, isSslEnabled));
    }

    std::unique_ptr<LoginResponse> login(const QString &userName, const QString &password)
    {
        // The pre-incremented counter gives every login in a test its own request id.
        const LoginRequest request(++m_loginRequestId, userName, password, ClientType::Windows, QString(), false);
        // When no response arrives, the failure is recorded and null returned, so callers have to
        // check the result before using it.
        std::unique_ptr<Response> response = run(m_processor->createPreLoginRequestHandler(request), 60000);
        EXPECT_TRUE(response);
        if (!response) {
            return nullptr;
        }
        EXPECT_EQ(response->type(), NetworkMessageType::LoginResponse);
        // The cast relies on the type expectation just above; ownership of the response moves into
        // the returned pointer.
        return std::unique_ptr<LoginResponse>(static_cast<LoginResponse *>(response.release()));
    }

    // A name with no local user gives a null User, which the tests check with isNull.
    User user(const QString &userName) { return m_engine->userEngine()->findUserByUserName(userName); }

    // hasPendingConnections on this listener tells whether a login opened a connection to the
    // directory.
    QTcpServer m_silentDirectory;
};

TEST_F(DirectoryLoginTest, AFirstLoginCreatesTheLocalUserWithThePasswordsHash)
{
    // A first login of a name with no local user goes to the directory, which creates the user
    // from its entry.
    useDirectory(SlapdSuite::server()->port());
    // Sent with a capital letter, stored and logged in lower-cased.
    const auto response = login(QStringLiteral("Carol"), QStringLiteral("carol-secret"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status(), LoginResponseStatus::Success);
    const User carol = user(QStringLiteral("carol"));
    ASSERT_FALSE(carol.isNull());
    EXPECT_EQ(response->userId(), carol.userId());
    EXPECT_FALSE(response->userSessionId().isEmpty());
    EXPECT_EQ(carol.status(), UserStatus::Active);
    EXPECT_FALSE(carol.isAdmin());
    EXPECT_TRUE(carol.properties().isUserFromDirectoryServer());
    EXPECT_EQ(carol.properties().lastName(), QStringLiteral("Singer"));
    // The stored hash is the hash of the password that was sent, while the user keeps the
    // directory flag.
    EXPECT_EQ(carol.passwordHash(), User::hashPassword(QStringLiteral("carol-secret")));
    EXPECT_EQ(sessionPool()->userSessionsByUserId(carol.userId()).size(), 1);

    // The flagged user keeps going through the directory.
    EXPECT_EQ(login(QStringLiteral("carol"), QStringLiteral("carol-wrong"))->status(),
              LoginResponseStatus::DirectoryServerInvalidCredentialsError);
}

// Uses the encrypted port with SSL turned on; the captured log must name that port in its
// encrypted connection line.
TEST_F(DirectoryLoginTest, LogsInOverLdaps)
{
    useDirectory(SlapdSuite::server()->sslPort(), QString::fromLatin1(SlapdServer::RootPassword), true);
    LogCapture log;
    const auto response = login(QStringLiteral("bob"), QStringLiteral("bob-secret"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status(), LoginResponseStatus::Success);
    EXPECT_EQ(response->userId(), user(QStringLiteral("bob")).userId());
    EXPECT_TRUE(log.contains(QStringLiteral("Encrypted connection: 127.0.0.1:%1").arg(SlapdSuite::server()->sslPort())));
}

TEST_F(DirectoryLoginTest, EachDirectoryFailureAnswersItsStatus)
{
    // Listening and then closing gives a localhost port on which connecting is refused, standing
    // in for a stopped directory.
    QTcpServer stopped;
    ASSERT_TRUE(stopped.listen(QHostAddress::LocalHost));
    const quint16 stoppedPort = stopped.serverPort();
    stopped.close();

    struct Case
    {
        const char *label;
        quint16 port;
        const char *adminPassword;
        const char *userName;
        const char *password;
        LoginResponseStatus expected;
    };
    const quint16 port = SlapdSuite::server()->port();
    // 129 characters, one more than the 128 that the case label gives as the limit.
    const QByteArray longName(129, 'l');
    const char *root = SlapdServer::RootPassword;
    using Status = LoginResponseStatus;
    // In every case but the stopped server the directory is reachable; bob's own credentials are
    // correct in the refused administrator bind and stopped server cases, so those failures come
    // from the directory setup alone.
    const QList<Case> cases = {
        {"wrong password", port, root, "bob", "bob-wrong", Status::DirectoryServerInvalidCredentialsError},
        {"empty password", port, root, "bob", "", Status::DirectoryServerInvalidCredentialsError},
        {"unknown name", port, root, "nobody", "x", Status::NoSuchUserError},
        {"two entries", port, root, "alex", "alex-secret", Status::DirectoryServerDuplicateUsersError},
        {"administrator bind refused", port, "wrong-admin", "bob", "bob-secret",
         Status::DirectoryServerMisconfigurationError},
        {"name over 128 characters", port, root, longName.constData(), "long-secret",
         Status::DirectoryServerUnsupportedUserNameError},
        {"server stopped", stoppedPort, root, "bob", "bob-secret", Status::DirectoryServerUnavailableError},
    };
    // Options are set again in each pass, so no case inherits the port or administrator password
    // of the one before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        useDirectory(c.port, QString::fromLatin1(c.adminPassword));
        const auto response = login(QString::fromLatin1(c.userName), QString::fromLatin1(c.password));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status(), c.expected);
        // A refused login answers the user id -1 and no session id, whatever the reason.
        EXPECT_EQ(response->userId(), -1);
        EXPECT_TRUE(response->userSessionId().isEmpty());
    }
    // After all the failures no session exists and bob was never written locally.
    EXPECT_TRUE(sessionPool()->allUserSessions().isEmpty());
    EXPECT_TRUE(user(QStringLiteral("bob")).isNull());
}

TEST_F(DirectoryLoginTest, AnEmptyPasswordNeverReachesTheDirectory)
{
    // Pointing at the silent listener shows whether the empty password ever opened a connection.
    useDirectory(m_silentDirectory.serverPort());
    LogCapture log;
    EXPECT_EQ(login(QStringLiteral("bob"), QString())->status(), LoginResponseStatus::DirectoryServerInvalidCredentialsError);
    // No queued connection and no binding line in the log: the empty password is refused before
    // any directory contact.
    EXPECT_FALSE(m_silentDirectory.hasPendingConnections());
    EXPECT_FALSE(log.contains(QStringLiteral("Directory Server binding")));
}

TEST_F(DirectoryLoginTest, OptionsSavedDuringALoginEndItAsUnavailable)
{
    // The silent directory accepts the connection and never answers the bind.
    useDirectory(m_silentDirectory.serverPort());
    const LoginRequest request(7, QStringLiteral("bob"), QStringLiteral("bob-secret"), ClientType::Windows, QString(), false);
    // The handler is started by hand, not through run, so the options can be changed while its
    // bind is still waiting.
    RequestHandler *handler = m_processor->createPreLoginRequestHandler(request);
    std::unique_ptr<Response> response;
    // The lambda takes ownership of the created response; m_server is the context object that owns
    // the connection.
    QObject::connect(handler, &RequestHandler::responseCreated, m_server.get(),
                     [&](Response *created) { response.reset(created); });
    handler->start();
    // Waits until the login has connected to the silent listener, then 100 ms more to show that no
    // answer has come yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_silentDirectory.hasPendingConnections(); }, 30000));
    QTest::qWait(100);
    EXPECT_FALSE(response);

    // Saving options in the middle of the login ends it, and it is not retried against the new,
    // working directory.
    useDirectory(SlapdSuite::server()->port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(response); }, 30000));
    EXPECT_EQ(static_cast<LoginResponse *>(response.get())->status(), LoginResponseStatus::DirectoryServerUnavailableError);
}

TEST_F(DirectoryLoginTest, ALocalUserWithoutTheFlagLogsInLocally)
{
    // The silent listener is configured so that any directory contact would show as a pending
    // connection.
    useDirectory(m_silentDirectory.serverPort());
    const User gina = createUser(40, QStringLiteral("gina"), QStringLiteral("gina-pw"));
    const auto response = login(QStringLiteral("gina"), QStringLiteral("gina-pw"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status(), LoginResponseStatus::Success);
    EXPECT_EQ(response->userId(), gina.userId());
    // A wrong password for a user without the flag is answered with the local status, not a
    // directory one.
    EXPECT_EQ(login(QStringLiteral("gina"), QStringLiteral("wrong"))->status(), LoginResponseStatus::InvalidPasswordError);
    // The short wait leaves time for a stray connection attempt to reach the listener.
    QTest::qWait(100);
    EXPECT_FALSE(m_silentDirectory.hasPendingConnections());
}

TEST_F(DirectoryLoginTest, AStorageFailureWhileTheUserIsWrittenIsAnsweredAndLeavesNothing)
{
    useDirectory(SlapdSuite::server()->port());
    // The trigger makes the insert of bob fail inside the store, after the directory has accepted
    // his credentials.
    execSql("CREATE TRIGGER REFUSE_BOB BEFORE INSERT ON USER WHEN NEW.USER_NAME = 'bob' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    LogCapture log;
    const LoginRequest request(8, QStringLiteral("bob"), QStringLiteral("bob-secret"), ClientType::Windows, QString(), false);
    const std::unique_ptr<Response> response = run(m_processor->createPreLoginRequestHandler(request), 60000);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->type(), NetworkMessageType::LoginResponse);
    EXPECT_EQ(response->requestId(), 8);
    // Instead of a login status, the response carries the handler's storage failure error under
    // the request's own id.
    EXPECT_EQ(response->error(), ResponseError(RequestHandler::storageFailureText()));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Directory login failed in the storage:")));
    EXPECT_TRUE(user(QStringLiteral("bob")).isNull());
    EXPECT_TRUE(sessionPool()->allUserSessions().isEmpty());

    // Once the trigger is dropped the same login succeeds, so the failed attempt left nothing in
    // the way.
    execSql("DROP TRIGGER REFUSE_BOB");
    EXPECT_EQ(login(QStringLiteral("bob"), QStringLiteral("bob-secret"))->status(), LoginResponseStatus::Success);
}

// A directory login that finishes after its connection was bound meanwhile
// (a re-attach on the same connection) is refused, and the session it made
// for the directory user is ended: the connection stays with its session.
TEST_F(DirectoryLoginTest, ALoginFinishingOnAConnectionBoundMeanwhileIsRefusedAndLeavesNoSession)
{
    useDirectory(SlapdSuite::server()->port());
    createUser(40, QStringLiteral("gina"), QStringLiteral("gina-pw"));
    QByteArray ginaSessionId;
    ASSERT_TRUE(loggedInClient(QStringLiteral("gina"), QStringLiteral("gina-pw"), ClientType::Windows, QString(),
                               &ginaSessionId));

    // The ping makes the server register this client's connection, so the last message connection
    // is the one taken next.
    processor_test::ProtocolClient *client = connectProtocolClient();
    ASSERT_TRUE(client->ask<PingResponse>(PingRequest(1, 1, 0), NetworkMessageType::PingResponse));
    TcpConnection *connection = m_messageConnections.last();
    // The directory user is written just before the local step makes the
    // session: the connection is bound right then.
    bool isBound = false;
    // On the first engine event only, which the isBound flag guards, the connection is bound to
    // gina's session while bob's login is still running.
    const QMetaObject::Connection bindMeanwhile =
        QObject::connect(m_engine.get(), &Engine::engineEvent, m_server.get(), [&] {
            if (!isBound) {
                isBound = true;
                connection->setUserSessionId(ginaSessionId);
            }
        });
    const auto response = client->ask<LoginResponse>(
        LoginRequest(2, QStringLiteral("bob"), QStringLiteral("bob-secret"), ClientType::Windows, QString(), false),
        NetworkMessageType::LoginResponse);
    // Disconnecting stops the lambda, which holds references to locals, from running on later
    // engine events.
    QObject::disconnect(bindMeanwhile);
    ASSERT_TRUE(isBound);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status(), LoginResponseStatus::UnknownError);
    EXPECT_TRUE(response->userSessionId().isEmpty());

    const User bob = user(QStringLiteral("bob"));
    ASSERT_FALSE(bob.isNull());
    // Bob's session is ended asynchronously, so the test waits for it to leave the pool.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sessionPool()->userSessionsByUserId(bob.userId()).isEmpty(); }, 30000));
    EXPECT_EQ(connection->userSessionId(), ginaSessionId);
    // Only gina's session remains, still bound to the connection.
    EXPECT_EQ(sessionPool()->userSessionCount(), 1);
}

} // namespace directory_login_test
