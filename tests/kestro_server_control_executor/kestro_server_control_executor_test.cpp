/*
 * Tests the control executor end to end against ControlServerPeer. Each test starts the peer,
 * builds an executor directly or through connectExecutor, and waits on the event loop for the
 * messages it expects. From the peer's side it checks pings and their timing, initial-info
 * answers, the admin-account command, and how error events and unusable frames are handled.
 * Account effects are read back through the engine's user engine, and LogCapture records what the
 * executor logs while a check runs.
 */
#include "control_executor_fixture.h"

#include "engine/user_engine.h"
#include "kestro_server_control_executor/control_protocol/create_or_update_admin_account_command.h"
#include "kestro_server_control_executor/control_protocol/ping_request.h"
#include "kestro_server_control_executor/control_protocol/server_error_event.h"
#include "kestro_server_control_executor/control_protocol/server_initial_info_request.h"
#include "kestro_server_control_executor/control_protocol/server_initial_info_response.h"
#include "persistent_data_entities/user/user.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"

#include "log_capture.h"
#include "qstring_printer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtTest/QTest>

namespace {

namespace protocol = kestro_server_control_protocol;
using kestro_server_control_executor_test::ControlExecutorFixture;
using kestro_server_control_executor_test::kConnectTimeoutMs;

using ControlExecutorTest = ControlExecutorFixture;

// Casts without checking the type; callers pass only messages they already know to be
// PingRequests, either by waiting for that type or by filtering received() on it.
const protocol::PingRequest &asPing(const std::shared_ptr<protocol::NetworkMessage> &message)
{
    return static_cast<const protocol::PingRequest &>(*message);
}

TEST_F(ControlExecutorTest, PingsAtOnceAfterConnecting)
{
    startPeer();
    makeExecutor();
    // Read before start, so the first ping the executor sends should carry the next id after it;
    // any request made between this read and the ping would shift the expected value.
    const qint32 previousRequestId = protocol::Request::nextRequestId();
    // Wall-clock bounds around start; the ping's client timestamp must fall inside them, which
    // shows it is taken at send time in UTC milliseconds.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    m_executor->start();
    ASSERT_TRUE(m_peer->waitForMessages(protocol::NetworkMessageType::PingRequest, 1, kConnectTimeoutMs));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    // The certificate is self-signed for another host name, and accepted.
    const protocol::PingRequest &ping = asPing(m_peer->received().front().message);
    EXPECT_EQ(ping.requestId(), previousRequestId + 1);
    EXPECT_GE(ping.clientTimestampUtcMillis(), before);
    EXPECT_LE(ping.clientTimestampUtcMillis(), after);
    EXPECT_EQ(ping.processId(), QCoreApplication::applicationPid());
}

// The 30-second pings count from the executor's construction: a connection
// made later does not move them.
TEST_F(ControlExecutorTest, TimedPingsCountFromConstruction)
{
    startPeer();
    // Read on the peer's own clock, the same one that stamps each received message's atMs, so
    // later arrival times can be subtracted from it directly.
    const qint64 constructedAtMs = m_peer->elapsedMs();
    makeExecutor();
    // With 8 s between construction and start, a timer counted from construction fires at about 30
    // s, while one counted from the connection would fire near 38 s; the bounds below tell the two
    // apart.
    QTest::qWait(8000);
    m_executor->start();
    ASSERT_TRUE(m_peer->waitForMessages(protocol::NetworkMessageType::PingRequest, 1, kConnectTimeoutMs));
    // The 45 s limit covers the 30 s interval plus the time already waited, with margin.
    ASSERT_TRUE(m_peer->waitForMessages(protocol::NetworkMessageType::PingRequest, 2, 45000));

    const auto pings = m_peer->received(protocol::NetworkMessageType::PingRequest);
    const qint64 sinceConstructionMs = pings.at(1).atMs - constructedAtMs;
    // Counted from the connection it would come near 38 s.
    EXPECT_GE(sinceConstructionMs, 29000);
    EXPECT_LE(sinceConstructionMs, 35000);
    // The timed ping takes the next id after the one sent on connecting.
    EXPECT_EQ(asPing(pings.at(1).message).requestId(), asPing(pings.at(0).message).requestId() + 1);
}

// Answered with the request's id; several frames in one read are all served.
TEST_F(ControlExecutorTest, AnswersInitialInfoRequests)
{
    ASSERT_TRUE(connectExecutor());
    // Both frames are written together, so they may reach the executor in one read; two responses
    // come back only if it splits that buffer into frames and serves each one.
    m_peer->sendBytes(DataFrame(protocol::ServerInitialInfoRequest(7).toByteArray()).toByteArray()
                      + DataFrame(protocol::ServerInitialInfoRequest(8).toByteArray()).toByteArray());
    ASSERT_TRUE(m_peer->waitForMessages(protocol::NetworkMessageType::ServerInitialInfoResponse, 2, 10000));

    const auto responses = m_peer->received(protocol::NetworkMessageType::ServerInitialInfoResponse);
    const auto &first = static_cast<const protocol::ServerInitialInfoResponse &>(*responses.at(0).message);
    EXPECT_EQ(first.requestId(), 7);
    EXPECT_EQ(first.processId(), QCoreApplication::applicationPid());
    EXPECT_EQ(first.workingDirectory(), QDir::currentPath());
    EXPECT_EQ(first.host(), QStringLiteral("127.0.0.1"));
    // Expected to match the listener address makeExecutor gives by default; the next test passes
    // an empty HostPort to have none.
    EXPECT_EQ(first.port(), 7777);
    EXPECT_EQ(static_cast<const protocol::ServerInitialInfoResponse &>(*responses.at(1).message).requestId(), 8);
}

TEST_F(ControlExecutorTest, WithoutListenerTheInitialInfoHasNoAddress)
{
    startPeer();
    // An empty HostPort means no listener, so the response must carry an empty host and port 0.
    makeExecutor(HostPort())->start();
    ASSERT_TRUE(m_peer->waitForMessages(protocol::NetworkMessageType::PingRequest, 1, kConnectTimeoutMs));
    m_peer->send(protocol::ServerInitialInfoRequest(3));
    ASSERT_TRUE(m_peer->waitForMessages(protocol::NetworkMessageType::ServerInitialInfoResponse, 1, 10000));
    const auto &response = static_cast<const protocol::ServerInitialInfoResponse &>(
        *m_peer->received(protocol::NetworkMessageType::ServerInitialInfoResponse).at(0).message);
    EXPECT_EQ(response.host(), QString());
    EXPECT_EQ(response.port(), 0);
}

// Commands are served in order of arrival, so an answered request sent after
// a command shows that the command has been carried out.
class AdminAccountCommandTest : public ControlExecutorFixture
{
protected:
    void SetUp() override
    {
        ControlExecutorFixture::SetUp();
        ASSERT_TRUE(connectExecutor());
    }

    void sendAndSettle(const protocol::CreateOrUpdateAdminAccountCommand &command)
    {
        // Counts the responses already received, so the wait below ends only on the answer to this
        // call's own request, not an earlier one.
        const int answered =
            int(m_peer->received(protocol::NetworkMessageType::ServerInitialInfoResponse).size());
        m_peer->send(command);
        // The id differs on each call: 100 on the first, 101 on the second, and so on. The request
        // follows the command on the same connection and is served after it, so its answer marks
        // the command as done.
        m_peer->send(protocol::ServerInitialInfoRequest(100 + answered));
        ASSERT_TRUE(
            m_peer->waitForMessages(protocol::NetworkMessageType::ServerInitialInfoResponse, answered + 1, 10000));
    }

    // Returns a null User when no account has that name, which the tests check with isNull.
    User user(const QString &userName) { return m_engine->userEngine()->findUserByUserName(userName); }

    // Hashed once per test; the log checks assert that neither hash ever appears in logged text.
    const QString m_firstHash = User::hashPassword(QStringLiteral("first secret"));
    const QString m_secondHash = User::hashPassword(QStringLiteral("second secret"));
};

TEST_F(AdminAccountCommandTest, NewNameMakesAnActiveAdministrator)
{
    LogCapture log;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // The command's time of 1000 lies far in the past; the checks below show a new account ignores
    // it.
    sendAndSettle(protocol::CreateOrUpdateAdminAccountCommand(QStringLiteral("root"), m_firstHash, 1000));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const User created = user(QStringLiteral("root"));
    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(created.passwordHash(), m_firstHash);
    EXPECT_EQ(created.status(), UserStatus::Active);
    EXPECT_TRUE(created.isAdmin());
    EXPECT_EQ(created.properties().nickname(), QStringLiteral("Administrator"));
    EXPECT_EQ(created.displayName(), QStringLiteral("Administrator"));
    // The server's clock, not the command's time.
    EXPECT_GE(created.createdUtcMillis(), before);
    EXPECT_LE(created.createdUtcMillis(), after);
    // A new account starts with equal created and last-modified times.
    EXPECT_EQ(created.lastModifiedUtcMillis(), created.createdUtcMillis());
    EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("Admin account created: User name: admin")));
    EXPECT_FALSE(log.contains(m_firstHash));
}

// Only a command newer than the stored account changes it, and then only its
// hash and last-modified time.
TEST_F(AdminAccountCommandTest, OnlyALaterTimeReplacesTheHash)
{
    // The command carries time 0, but the stored last-modified time comes from the server's clock,
    // so stored below is the current time in milliseconds.
    sendAndSettle(protocol::CreateOrUpdateAdminAccountCommand(QStringLiteral("root"), m_firstHash, 0));
    const User created = user(QStringLiteral("root"));
    ASSERT_FALSE(created.isNull());
    const qint64 stored = created.lastModifiedUtcMillis();

    // Equal, one earlier and zero are all not later than stored, so each command must leave the
    // account exactly as it was, compared through its whole text form.
    for (const qint64 notLater : {stored, stored - 1, qint64(0)}) {
        sendAndSettle(protocol::CreateOrUpdateAdminAccountCommand(QStringLiteral("root"), m_secondHash, notLater));
        EXPECT_EQ(user(QStringLiteral("root")).toString(), created.toString()) << notLater;
    }

    LogCapture log;
    // One millisecond newer, so the hash is replaced and the last-modified time becomes the
    // command's own time, stored + 1, not the server's clock.
    sendAndSettle(protocol::CreateOrUpdateAdminAccountCommand(QStringLiteral("root"), m_secondHash, stored + 1));
    const User updated = user(QStringLiteral("root"));
    EXPECT_EQ(updated.passwordHash(), m_secondHash);
    EXPECT_EQ(updated.lastModifiedUtcMillis(), stored + 1);
    EXPECT_EQ(updated.userId(), created.userId());
    EXPECT_EQ(updated.status(), created.status());
    EXPECT_EQ(updated.isAdmin(), created.isAdmin());
    EXPECT_EQ(updated.properties(), created.properties());
    EXPECT_EQ(updated.createdUtcMillis(), created.createdUtcMillis());
    EXPECT_FALSE(log.contains(m_secondHash));
}

TEST_F(AdminAccountCommandTest, ExistingUserGetsTheHashButNoAdministratorRights)
{
    UserEngine *users = m_engine->userEngine();
    UserProperties properties;
    properties.setNickname(QStringLiteral("Bob"));
    // The arguments are, in order: id, name, hash, status, admin flag false, properties, created
    // 10 and last-modified 20. The command's time 21 is newer than 20, so the hash is replaced.
    users->createUser(User(users->nextUserId(), QStringLiteral("bob"), m_firstHash, UserStatus::Suspended, false,
                           properties, 10, 20));

    sendAndSettle(protocol::CreateOrUpdateAdminAccountCommand(QStringLiteral("bob"), m_secondHash, 21));
    const User updated = user(QStringLiteral("bob"));
    EXPECT_EQ(updated.passwordHash(), m_secondHash);
    EXPECT_FALSE(updated.isAdmin());
    EXPECT_EQ(updated.status(), UserStatus::Suspended);
    EXPECT_EQ(updated.properties().nickname(), QStringLiteral("Bob"));
    EXPECT_EQ(updated.createdUtcMillis(), 10);
    EXPECT_EQ(updated.lastModifiedUtcMillis(), 21);
}

TEST_F(AdminAccountCommandTest, EmptyNameOrHashIsRefused)
{
    LogCapture log;
    sendAndSettle(protocol::CreateOrUpdateAdminAccountCommand(QString(), m_firstHash, 5));
    sendAndSettle(protocol::CreateOrUpdateAdminAccountCommand(QStringLiteral("root"), QString(), 5));
    // Looks up the empty name, which shows the first command stored nothing.
    EXPECT_TRUE(user(QString()).isNull());
    EXPECT_TRUE(user(QStringLiteral("root")).isNull());
    // Each refused command logs once, so the two refusals give a count of exactly 2.
    EXPECT_EQ(log.count(QStringLiteral("CreateOrUpdateAdminAccountCommand refused")), 2);
}

// An error event is logged as a warning; a frame that is no control message,
// or a message this server does not take, is logged, and the connection
// stays and serves the next request.
TEST_F(ControlExecutorTest, ErrorEventsAndUnusableFrames)
{
    ASSERT_TRUE(connectExecutor());
    LogCapture log;
    m_peer->send(protocol::ServerErrorEvent(QStringLiteral("Subscription expired")));
    // A one-byte frame that does not parse as a control message.
    m_peer->sendFrame(QByteArray("\x02", 1));
    m_peer->send(protocol::PingRequest(1, 2, 3));
    m_peer->send(protocol::ServerInitialInfoRequest(9));
    ASSERT_TRUE(m_peer->waitForMessages(protocol::NetworkMessageType::ServerInitialInfoResponse, 1, 10000));

    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Subscription expired")));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Cannot create Message from QByteArray")));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected NetworkMessageType: 10")));
    // A single connection attempt in total shows the executor never dropped the connection and
    // reconnected after the bad frames.
    EXPECT_EQ(m_peer->attemptTimesMs().size(), 1);
}

} // namespace
