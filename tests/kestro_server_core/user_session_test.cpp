/*
 * Exercises UserSession and UserSessionPool through SessionFixture, which runs a server, creates
 * sessions and connects test clients to them. The tests cover the expiry interval chosen by client
 * type, the UDP crypt key event's wire form and debug text, and the pool signals the setters emit.
 * They also cover expiry by timer, UDP key delivery and renewal, what happens when a session's
 * last connection goes, and the order in which an ending session leaves the pool's indexes and is
 * announced. Keys and deferred deletions take effect only when the event loop turns, so tests call
 * pump() or wait before checking them.
 */
#include "session_test_support.h"

#include "client_server_protocol/session/calculate_user_session_id_hash.h"
#include "client_server_protocol/session/udp_crypt_key_changed_event.h"
#include "kestro_server_core/user_session_expirer.h"
#include "log_capture.h"
#include "qtaux/qtaux_core/timers/green_timer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtTest/QSignalSpy>

namespace user_session_test {

using client_server_protocol::NetworkMessageType;
using client_server_protocol::UdpCryptKeyChangedEvent;
using session_test::kAlice;
using session_test::kBob;

// Adds nothing to SessionFixture; it only gives the TEST_F cases below their fixture name.
class UserSessionTest : public session_test::SessionFixture
{
};

TEST(UserSessionExpiryIntervalTest, ByClientTypeWithTheProductIn64Bits)
{
    // One row per client type: the web and mobile time-outs handed to the settings, and the
    // interval in milliseconds expected back.
    struct Case
    {
        ClientType clientType;
        qint32 webTimeout;
        qint32 mobileTimeout;
        // -1 for types whose sessions get no expiry interval; the Windows session in the expiry
        // test below is never deleted.
        qint64 expected;
    };
    // Web takes webTimeout and Android and iOS take mobileTimeout, times 1000: 1800 gives
    // 1,800,000 and 604800 gives 604,800,000. A time-out of 2,147,483,647, the largest qint32,
    // gives 2,147,483,647,000, which is exact only if the product is computed in 64 bits.
    const QList<Case> cases = {
        {ClientType::Web, 1800, 604800, 1800000},
        {ClientType::Android, 1800, 604800, 604800000},
        {ClientType::iOS, 1800, 604800, 604800000},
        // Beyond 32 bits once multiplied.
        {ClientType::Web, 2147483647, 1, 2147483647000},
        {ClientType::iOS, 1, 2147483647, 2147483647000},
        {ClientType::Unknown, 1800, 604800, -1},
        {ClientType::Windows, 1800, 604800, -1},
        {ClientType::MacOS, 1800, 604800, -1},
        {ClientType::LinuxDesktop, 1800, 604800, -1},
    };
    for (const Case &c : cases) {
        // Only the last two arguments vary from row to row; the host port, flag and string are the
        // same for every row.
        const KestroServerSettings settings(HostPort("127.0.0.1", 0), false, QString(), c.webTimeout, c.mobileTimeout);
        // The client type's name is streamed so that a failing row names its type.
        EXPECT_EQ(UserSession::expiryIntervalInMillis(c.clientType, settings), c.expected) << c.clientType.name().toStdString();
    }
}

TEST(UdpCryptKeyChangedEventTest, KeyTravelsAndNeverReachesTheText)
{
    // 32 equal bytes; the checks below make sure their hex form never appears in the debug text.
    const QByteArray key(32, '\x5a');
    const UdpCryptKeyChangedEvent event(key);
    // A round trip through the argument list must give back the same key bytes and a non-null
    // event.
    const UdpCryptKeyChangedEvent read = UdpCryptKeyChangedEvent::fromArgs(event.toArgs());
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.udpCryptKey(), key);
    // The debug text shows the key's size, 32, in place of its bytes.
    EXPECT_TRUE(event.toString().contains("m_udpCryptKey.size()"));
    EXPECT_TRUE(event.toString().contains("32"));
    EXPECT_FALSE(event.toString().contains("5a5a", Qt::CaseInsensitive));

    // Capturing starts here, so only the two refused parses below are counted.
    LogCapture log;
    ArgList wrong;
    // A lone int64 is not the argument shape the event reads. An empty list is refused as well,
    // and each refusal logs one "Wrong args:" line, two in all.
    wrong.appendInt64(7);
    EXPECT_TRUE(UdpCryptKeyChangedEvent::fromArgs(wrong).isNull());
    EXPECT_TRUE(UdpCryptKeyChangedEvent::fromArgs(ArgList()).isNull());
    EXPECT_EQ(log.count("Wrong args:"), 2);
}

TEST_F(UserSessionTest, ConstructionFieldsAndSettersThatEmitOnlyOnChange)
{
    // The final true is what isClientSignedByProductionCertificate() reports below.
    UserSession *session = pool()->createUserSession(kAlice, UserSession::generateUserSessionId(), ClientType::iOS,
                                                     "device", QString(), QByteArray(), true);
    // A session id is 32 bytes, and its hash, made by the protocol's calculateUserSessionIdHash,
    // is 16 bytes.
    EXPECT_EQ(session->userSessionId().size(), 32);
    EXPECT_EQ(session->userSessionIdHash(), client_server_protocol::calculateUserSessionIdHash(session->userSessionId()));
    EXPECT_EQ(session->userSessionIdHash().size(), 16);
    // A new session has null client settings but already has a non-null intercom summary for its
    // own user.
    EXPECT_TRUE(session->userSessionSettings().isNull());
    EXPECT_FALSE(session->isIdle());
    EXPECT_FALSE(session->userIntercomSummary().isNull());
    EXPECT_EQ(session->userIntercomSummary().userId(), kAlice);
    EXPECT_TRUE(session->pingTimes().pingTimes().isEmpty());
    EXPECT_TRUE(session->isClientSignedByProductionCertificate());
    // A second generated id differs from the first, so each call makes a fresh id.
    EXPECT_NE(UserSession::generateUserSessionId(), session->userSessionId());

    // The spies watch the pool, not the session: each session change comes out as a pool signal
    // that carries the session.
    QSignalSpy idle(pool(), &UserSessionPool::userSessionIdleStateChanged);
    QSignalSpy settings(pool(), &UserSessionPool::userSessionClientSettingsChanged);
    QSignalSpy summary(pool(), &UserSessionPool::userSessionUserIntercomSummaryChanged);
    QSignalSpy voIp(pool(), &UserSessionPool::userSessionVoIpDeviceTokenChanged);
    QSignalSpy pushKey(pool(), &UserSessionPool::userSessionPushNotificationEncryptionKeyChanged);
    // The same five values are set twice. The second pass changes nothing, so each spy must count
    // exactly one emission.
    for (int i = 0; i < 2; ++i) {
        session->setIdle(true);
        session->setUserSessionSettings(UserSessionSettings(false, false, false));
        session->setUserIntercomSummary(
            UserIntercomSummary(kAlice, IntercomPeers({3}), IntercomPeers(), IntercomPeers(), IntercomPeers()));
        session->setVoIpDeviceToken("voip");
        session->setPushNotificationEncryptionKey("key");
    }
    EXPECT_EQ(idle.size(), 1);
    // A non-null record of three false flags differs from the null one.
    EXPECT_EQ(settings.size(), 1);
    EXPECT_EQ(summary.size(), 1);
    EXPECT_EQ(voIp.size(), 1);
    EXPECT_EQ(pushKey.size(), 1);
    // The signal's first argument is the changed session itself.
    EXPECT_EQ(idle.first().first().value<UserSession *>(), session);

    // Call pushes: an Android session's own token, any other the VoIP token.
    EXPECT_EQ(session->callPushDeviceToken(), QString("voip"));
    // This Android session also holds a VoIP token, yet its call pushes use its device token.
    UserSession *android = pool()->createUserSession(kAlice, UserSession::generateUserSessionId(),
                                                     ClientType::Android, "device", "voip", QByteArray(), false);
    EXPECT_EQ(android->callPushDeviceToken(), QString("device"));
    // This iOS session never got a VoIP token, so it has no call push token at all.
    EXPECT_TRUE(createSession(kBob, ClientType::iOS)->callPushDeviceToken().isEmpty());
}

TEST_F(UserSessionTest, WebAndMobileSessionsExpireAfterTheLastTouchDesktopOnesNever)
{
    // Drops the fixture's server so that one with short time-outs can replace it.
    m_server.reset();
    // Both time-outs become 2 s, so expiry happens within the test.
    startServer(2, 2);
    // Capturing starts before the sessions exist, so their expiry and destruction lines are
    // caught.
    LogCapture log;
    // QPointer turns null when the pool deletes the session, which is how expiry is seen.
    QPointer<UserSession> web = createSession(kAlice, ClientType::Web);
    QPointer<UserSession> android = createSession(kAlice, ClientType::Android, "device");
    QPointer<UserSession> windows = createSession(kAlice, ClientType::Windows);
    // Touched every 0.5 s for 3 s, the web session outlives its 2 s time-out.
    QElapsedTimer elapsed;
    elapsed.start();
    // Each touch restarts the web session's 2 s countdown, and 0.5 s between touches keeps it well
    // inside.
    while (elapsed.elapsed() < 3000) {
        QTest::qWait(500);
        // Fails at once if the web session expired despite the touches.
        ASSERT_TRUE(web);
        web->userSessionExpirer()->touch();
    }
    // Time of the last touch; expiry must come no sooner than about 2 s after it.
    const qint64 lastTouch = elapsed.elapsed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !web; }, 30000));
    // 1900 rather than 2000 allows 100 ms of slack below the time-out.
    EXPECT_GE(elapsed.elapsed() - lastTouch, 1900);
    // The Android session was never touched, so its 2 s ran out during the loop.
    EXPECT_FALSE(android);
    EXPECT_TRUE(windows);
    EXPECT_TRUE(log.contains(QtDebugMsg,
                             "\"Web\" client UserSession will be deleted because it has expired by timeout."));
    EXPECT_TRUE(log.contains(QtDebugMsg, "UserSession destroyed for user \"alice\" (Android)"));
    // Only the Windows session is left.
    EXPECT_EQ(pool()->userSessionCount(), 1);
}

TEST_F(UserSessionTest, UdpKeyComesOnTheFirstTurnAndGoesToTheNewestConnectionOnly)
{
    // The spy is made before any session, so the key of the session below cannot be missed.
    QSignalSpy keyChanged(pool(), &UserSessionPool::userSessionUdpCryptKeyChanged);
    // The older client connects first; only the later one may receive the key.
    session_test::Client *older = connectClient();
    session_test::Client *newer = connectClient();
    UserSession *session = createSession(kAlice, ClientType::Windows);
    bind(older, session);
    bind(newer, session);
    // No key exists while the session is being set up; it is made once the loop turns.
    EXPECT_TRUE(session->udpCryptKey().isEmpty());

    // A session created and deleted in one turn never makes a key.
    delete createSession(kBob);
    EXPECT_EQ(keyChanged.size(), 0);

    // One loop turn makes the key for the kAlice session and emits the signal once.
    pump();
    ASSERT_EQ(keyChanged.size(), 1);
    EXPECT_EQ(keyChanged.first().first().value<UserSession *>(), session);
    const QByteArray firstKey = session->udpCryptKey();
    EXPECT_EQ(firstKey.size(), 32);
    // Collects the key events the newer client received.
    const auto newerKeys = drainOfType<UdpCryptKeyChangedEvent>(newer, NetworkMessageType::UdpCryptKeyChangedEvent);
    ASSERT_EQ(newerKeys.size(), 1);
    EXPECT_EQ(newerKeys.first()->udpCryptKey(), firstKey);
    // The older connection is still bound, yet it gets none.
    EXPECT_TRUE(drainOfType<UdpCryptKeyChangedEvent>(older, NetworkMessageType::UdpCryptKeyChangedEvent).isEmpty());

    // The renewal is armed for an hour; when it comes, a new key goes out again.
    auto *renewal = session->findChild<GreenTimer *>("udpCryptKeyRenewalTimer", Qt::FindDirectChildrenOnly);
    // Found by object name among the session's direct children only; it exists once the first key
    // is out.
    ASSERT_NE(renewal, nullptr);
    EXPECT_TRUE(renewal->isActive());
    EXPECT_TRUE(renewal->isSingleShot());
    // 3,600,000 ms is one hour.
    EXPECT_EQ(renewal->interval(), 3600000);
    // Firing the timeout by hand renews the key at once: the count rises to 2 without pump(), and
    // the timer is armed again.
    emit renewal->timeout();
    EXPECT_EQ(keyChanged.size(), 2);
    EXPECT_EQ(session->udpCryptKey().size(), 32);
    EXPECT_NE(session->udpCryptKey(), firstKey);
    EXPECT_TRUE(renewal->isActive());
    const auto renewed = drainOfType<UdpCryptKeyChangedEvent>(newer, NetworkMessageType::UdpCryptKeyChangedEvent);
    ASSERT_EQ(renewed.size(), 1);
    EXPECT_EQ(renewed.first()->udpCryptKey(), session->udpCryptKey());
    // The key never reaches the debug text.
    EXPECT_FALSE(renewed.first()->toString().contains(QString::fromLatin1(session->udpCryptKey().toHex())));
}

TEST_F(UserSessionTest, KeyOfASessionWithoutConnectionsGoesNowhereAndLogsNothing)
{
    // A kBob session with a connected client: the one that could wrongly receive the other
    // session's key.
    session_test::Client *bystander = connectClient(createSession(kBob));
    pump();
    // Drops what the bystander has received so far, its own key event included, so only later
    // events are checked.
    drain(bystander);
    // Capturing starts after the bystander's set-up, so only the new session's lines are judged.
    LogCapture log;
    QSignalSpy keyChanged(pool(), &UserSessionPool::userSessionUdpCryptKeyChanged);
    // This Android session has no connection at all.
    createSession(kAlice, ClientType::Android, "device");
    pump();
    // The key is still made and signalled once, though nobody receives it.
    EXPECT_EQ(keyChanged.size(), 1);
    EXPECT_TRUE(drainOfType<UdpCryptKeyChangedEvent>(bystander, NetworkMessageType::UdpCryptKeyChangedEvent).isEmpty());
    for (const LogCapture::Entry &entry : log.entries()) {
        // The server's start-up check of the push-token address answers from
        // another thread whenever it fails; it has nothing to do with keys.
        if (entry.message.startsWith(QStringLiteral("Can't access the pushtoken API")))
            continue;
        // Everything else logged must be at debug level; anything higher fails with its text.
        EXPECT_EQ(entry.type, QtDebugMsg) << entry.message.toStdString();
    }
}

TEST_F(UserSessionTest, LastConnectionGoneKeepsOnlyMobileSessionsWithADeviceToken)
{
    struct Case
    {
        ClientType clientType;
        QString deviceToken;
        // Whether the session survives losing its last connection.
        bool kept;
    };
    // Only Android and iOS with a token are kept. A Windows session is dropped even when it has
    // one.
    const QList<Case> cases = {
        {ClientType::Android, "token", true},    {ClientType::iOS, "token", true},
        {ClientType::iOS, QString(), false},     {ClientType::Android, QString(), false},
        {ClientType::Windows, "token", false},   {ClientType::MacOS, QString(), false},
        {ClientType::LinuxDesktop, QString(), false},
    };
    for (const Case &c : cases) {
        // Names the row in failure output, since all rows run in one test.
        SCOPED_TRACE(c.clientType.name().toStdString() + " token=" + c.deviceToken.toStdString());
        LogCapture log;
        QPointer<UserSession> session = createSession(kAlice, c.clientType, c.deviceToken);
        // State that must be cleared if the session is kept: settings, summary peers and a ping
        // time.
        session->setUserSessionSettings(UserSessionSettings(true, false, true));
        session->setUserIntercomSummary(
            UserIntercomSummary(kAlice, IntercomPeers({10}), IntercomPeers({10}), IntercomPeers(), IntercomPeers()));
        session->pingTimes().addPingTime(40);
        session_test::Client *older = connectClient(session);
        session_test::Client *newer = connectClient(session);
        // Made per row so that counts from earlier rows do not carry over.
        QSignalSpy last(pool(), &UserSessionPool::lastConnectionForUserSessionIsAboutToBeDestroyed);

        // Deleting the older of two connections leaves one, so there is no last-connection signal
        // and nothing is cleared.
        delete older->connection;
        older->connection = nullptr;
        pump();
        EXPECT_EQ(last.size(), 0);
        ASSERT_TRUE(session);
        EXPECT_FALSE(session->userSessionSettings().isNull());

        delete newer->connection;
        newer->connection = nullptr;
        // The signal fires synchronously inside the connection's deletion, before any pump().
        EXPECT_EQ(last.size(), 1);
        // Dropping or clearing the session happens only once the loop turns.
        pump();
        EXPECT_EQ(bool(session), c.kept);
        const QString lastLine = "\"" + c.clientType.name()
            + "\" client UserSession will be deleted because the last TcpConnection with the client was destroyed.";
        // The deletion line is logged only for dropped sessions.
        EXPECT_EQ(log.contains(QtDebugMsg, lastLine), !c.kept);
        if (session) {
            // A kept session is reset: null settings, a summary with the user and no peers, no
            // ping times and IPv4 address 0.
            EXPECT_TRUE(session->userSessionSettings().isNull());
            EXPECT_EQ(session->userIntercomSummary(), UserIntercomSummary(kAlice, IntercomPeers(), IntercomPeers(),
                                                                          IntercomPeers(), IntercomPeers()));
            EXPECT_TRUE(session->pingTimes().pingTimes().isEmpty());
            EXPECT_EQ(session->toUserSessionInfo().clientIpV4Address(), 0u);
            // Deleted so that the next row starts without it.
            delete session;
        }
    }
}

TEST_F(UserSessionTest, DeletingASessionClosesAllItsConnections)
{
    UserSession *session = createSession(kAlice, ClientType::Android, "device");
    session_test::Client *first = connectClient(session);
    session_test::Client *second = connectClient(session);
    // The kBob connection must survive the kAlice session going.
    session_test::Client *other = connectClient(createSession(kBob));
    // The session reports its connection's IPv4 address, loopback here.
    EXPECT_EQ(session->toUserSessionInfo().clientIpV4Address(), QHostAddress("127.0.0.1").toIPv4Address());
    QSignalSpy last(pool(), &UserSessionPool::lastConnectionForUserSessionIsAboutToBeDestroyed);
    // Deferred deletion: nothing happens until pump().
    session->deleteLater();
    pump();
    // Deleting the session itself is not the last-connection path, so that signal stays silent.
    EXPECT_EQ(last.size(), 0);
    // Both of the session's server-side connections are gone, leaving only the kBob one.
    EXPECT_EQ(m_server->tcpConnectionPool()->connectionCount(), 1);
    // Client sockets see the close only after a network round trip, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return first->socket->state() == QAbstractSocket::UnconnectedState
                && second->socket->state() == QAbstractSocket::UnconnectedState;
        },
        30000));
    EXPECT_EQ(other->socket->state(), QAbstractSocket::ConnectedState);
}

// A session ends once, whichever way: it leaves every index before its end is
// announced, then its destruction is. One ended by the pool leaves at once and
// is destroyed only on its timer.
TEST_F(UserSessionTest, AnEndingSessionLeavesEveryIndexBeforeItsEndIsAnnounced)
{
    // Three sessions of one user, so the by-user index must drop only the one that ends.
    UserSession *dying = createSession(kAlice);
    UserSession *ended = createSession(kAlice);
    UserSession *sibling = createSession(kAlice);
    QStringList announced;
    QList<bool> foundDuring;
    // At the moment of the ended signal, records whether each index still finds the session and
    // whether the session reports itself ended.
    QObject::connect(pool(), &UserSessionPool::userSessionEnded, [&](UserSession *session) {
        announced.append(QStringLiteral("ended"));
        foundDuring = {pool()->findUserSessionByUserSessionId(session->userSessionId()) != nullptr,
                       pool()->findUserSessionByUserSessionIdHash(session->userSessionIdHash()) != nullptr,
                       pool()->userSessionsByUserId(kAlice).contains(session), session->isEnded()};
    });
    QObject::connect(pool(), &UserSessionPool::userSessionIsAboutToBeDestroyed,
                     [&](UserSession *) { announced.append(QStringLiteral("destroyed")); });
    // The by-user list holds the newest session first.
    EXPECT_EQ(pool()->userSessionsByUserId(kAlice), (QList<UserSession *>{sibling, ended, dying}));

    // A plain delete runs both stages synchronously: ended, then destroyed.
    delete dying;
    EXPECT_EQ(announced, (QStringList{QStringLiteral("ended"), QStringLiteral("destroyed")}));
    // No index finds the session any more, while isEnded() is already true.
    EXPECT_EQ(foundDuring, (QList<bool>{false, false, false, true}));

    announced.clear();
    const QPointer<UserSession> endedPointer(ended);
    // Ending through the pool announces the end at once but keeps the object alive.
    pool()->endUserSession(ended, 0);
    EXPECT_EQ(announced, QStringList{QStringLiteral("ended")});
    EXPECT_EQ(foundDuring, (QList<bool>{false, false, false, true}));
    // A second end of the same session is ignored.
    pool()->endUserSession(ended, 0);
    EXPECT_EQ(announced, QStringList{QStringLiteral("ended")}) << "announced once";
    EXPECT_TRUE(endedPointer);
    // Destruction follows later, on the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return endedPointer.isNull(); }, 30000));
    EXPECT_EQ(announced, (QStringList{QStringLiteral("ended"), QStringLiteral("destroyed")}));
    EXPECT_EQ(pool()->userSessionsByUserId(kAlice), (QList<UserSession *>{sibling}));
    EXPECT_EQ(pool()->userSessionCount(), 1);
}

} // namespace user_session_test
