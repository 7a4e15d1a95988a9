/*
 * Checks how user sessions are kept as snapshots and brought back when the server and engine
 * restart. snapshotOf() builds snapshots that are either written straight into the snapshot engine
 * or compared with what the server stored. restartServerAndEngine() with web and mobile time-outs
 * is followed by pump(), which lets the restore run. The tests cover which client types are stored
 * or restored, expiry counted from the stored last access, token changes written at once, and
 * ended sessions losing their snapshots. One test finds the server's UserSessionPreserver among
 * its children and calls its expiry check directly.
 */
#include "session_test_support.h"

#include "engine/user_session_snapshot_engine.h"
#include "kestro_server_core/user_session_expirer.h"
#include "kestro_server_core/user_session_preserver.h"
#include "log_capture.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>

namespace user_session_preserver_test {

using namespace session_test;

// 24 × 60 × 60 × 1000 milliseconds.
constexpr qint64 kDayMillis = 86400000;
// Debug line logged when a restart restores sessions; the tests expect it to be absent when
// nothing was restored.
constexpr char kRestoredLine[] = "UserSession-s restored from UserSessionSnapshot-s.";

class UserSessionPreserverTest : public SessionFixture
{
protected:
    // The VoIP token is set to the device token for Android and left empty for every other type,
    // mirroring how an Android session's call token is stored.
    static UserSessionSnapshot snapshotOf(const QByteArray &userSessionId, qint64 userId, ClientType clientType,
                                          const QString &deviceToken, qint64 lastAccessedByClientUtcMillis)
    {
        UserSessionSnapshotProperties properties;
        properties.setClientType(clientType);
        properties.setClientDeviceToken(deviceToken);
        properties.setVoIpDeviceToken(clientType == ClientType::Android ? deviceToken : QString());
        properties.setPushNotificationEncryptionKey("push-key");
        properties.setIsClientSignedByProductionCertificate(true);
        return UserSessionSnapshot(userSessionId, userId, properties, lastAccessedByClientUtcMillis);
    }

    UserSessionSnapshotEngine *snapshots() { return m_engine->userSessionSnapshotEngine(); }
};

TEST_F(UserSessionPreserverTest, UnexpiredMobileAndWebSessionsComeBackAfterARestart)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QByteArray sixDays = UserSession::generateUserSessionId();
    const QByteArray eightDays = UserSession::generateUserSessionId();
    const QByteArray web = UserSession::generateUserSessionId();
    const QByteArray windows = UserSession::generateUserSessionId();
    // The four snapshots cover an Android session inside the mobile time-out, one past it, a fresh
    // Web session, and a Windows one. The test expects the Windows session not to come back.
    snapshots()->replaceAllUserSessionSnapshots({
        snapshotOf(sixDays, kAlice, ClientType::Android, "android-token", now - 6 * kDayMillis),
        snapshotOf(eightDays, kAlice, ClientType::Android, "old-token", now - 8 * kDayMillis),
        snapshotOf(web, kBob, ClientType::Web, QString(), now - 1000),
        snapshotOf(windows, kBob, ClientType::Windows, QString(), now),
    });

    LogCapture log;
    // The time-outs are 3600 s for Web and 604,800 s (seven days) for mobile. The six-day snapshot
    // is inside the limit and the eight-day one is past it.
    restartServerAndEngine(3600, 604800);
    pump();
    EXPECT_TRUE(log.contains(QtDebugMsg, kRestoredLine));
    // The Windows snapshot has no time-out, so it is treated as expired and logged at critical
    // level.
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Timeout is not defined, consider the UserSessionSnapshot expired"));
    // Two sessions come back: the six-day Android session and the Web one.
    EXPECT_EQ(pool()->userSessionCount(), 2);
    UserSession *android = pool()->findUserSessionByUserSessionId(sixDays);
    ASSERT_NE(android, nullptr);
    EXPECT_EQ(android->userId(), kAlice);
    EXPECT_EQ(android->clientType(), ClientType::Android);
    EXPECT_EQ(android->clientDeviceToken(), QString("android-token"));
    // An Android session's call token is its device token, stored as the second string.
    EXPECT_EQ(android->voIpDeviceToken(), QString("android-token"));
    EXPECT_EQ(android->pushNotificationEncryptionKey(), QByteArray("push-key"));
    EXPECT_TRUE(android->isClientSignedByProductionCertificate());
    EXPECT_TRUE(m_server->tcpConnectionPool()->connectionsByUserSessionId(sixDays).isEmpty());
    // The stored last access stays: the expiry runs from it, not from the restart.
    EXPECT_EQ(android->userSessionExpirer()->lastAccessedByClientUtcMillis(), now - 6 * kDayMillis);
    EXPECT_NE(pool()->findUserSessionByUserSessionId(web), nullptr);
    EXPECT_EQ(pool()->findUserSessionByUserSessionId(eightDays), nullptr);
    EXPECT_EQ(pool()->findUserSessionByUserSessionId(windows), nullptr);

    // The restored sessions were stored again at once, and sessions that end
    // with the server keep their snapshots: a second restart brings them back.
    log.clear();
    restartServerAndEngine(3600, 604800);
    pump();
    EXPECT_TRUE(log.contains(QtDebugMsg, kRestoredLine));
    EXPECT_EQ(pool()->userSessionCount(), 2);
    EXPECT_NE(pool()->findUserSessionByUserSessionId(sixDays), nullptr);
    EXPECT_EQ(pool()->findUserSessionByUserSessionId(sixDays)->userSessionExpirer()->lastAccessedByClientUtcMillis(),
              now - 6 * kDayMillis);
}

// Only some sessions are written. The iOS and Android sessions with tokens are stored, and so is
// the Web session. The iOS session without a token and the Windows session are not.
TEST_F(UserSessionPreserverTest, OnlyQualifyingSessionsAreStoredAndTokenChangesAreWrittenAtOnce)
{
    UserSession *iOS = createSession(kAlice, ClientType::iOS, "ios-token");
    UserSession *android = createSession(kAlice, ClientType::Android, "android-token");
    UserSession *iOSWithoutToken = createSession(kAlice, ClientType::iOS);
    UserSession *windows = createSession(kBob, ClientType::Windows, "desktop-token");
    UserSession *web = createSession(kBob, ClientType::Web);
    pump();
    iOS->setVoIpDeviceToken("ios-voip");
    android->setVoIpDeviceToken("android-voip");
    iOS->setPushNotificationEncryptionKey("new-key");
    windows->setVoIpDeviceToken("desktop-voip");
    const QByteArray iOSId = iOS->userSessionId();
    const QByteArray androidId = android->userSessionId();
    const QByteArray iOSWithoutTokenId = iOSWithoutToken->userSessionId();
    const QByteArray windowsId = windows->userSessionId();
    const QByteArray webId = web->userSessionId();

    // No periodic save has run: what is stored was written per session.
    m_server.reset();
    QHash<QByteArray, UserSessionSnapshot> stored;
    for (const UserSessionSnapshot &snapshot : snapshots()->takeAllUserSessionSnapshots()) {
        stored.insert(snapshot.userSessionId(), snapshot);
    }
    // Three snapshots: the tokened iOS session, the Android session and the Web session.
    EXPECT_EQ(stored.size(), 3);
    EXPECT_FALSE(stored.contains(iOSWithoutTokenId));
    EXPECT_FALSE(stored.contains(windowsId));
    ASSERT_TRUE(stored.contains(iOSId));
    EXPECT_EQ(stored.value(iOSId).properties().voIpDeviceToken(), QString("ios-voip"));
    EXPECT_EQ(stored.value(iOSId).properties().pushNotificationEncryptionKey(), QByteArray("new-key"));
    // For Android the stored VoIP token remains the device token, not the VoIP value set on the
    // session.
    EXPECT_EQ(stored.value(androidId).properties().voIpDeviceToken(), QString("android-token"));
    EXPECT_EQ(stored.value(webId).properties().clientType(), ClientType::Web);
}

TEST_F(UserSessionPreserverTest, EndedSessionsLoseTheirSnapshotsAndTheFullSaveDropsGoneUsers)
{
    UserSession *android = createSession(kAlice, ClientType::Android, "token");
    createSession(kBob, ClientType::Web);
    pump();
    const QByteArray androidId = android->userSessionId();
    // Deleting the session ends it, so its snapshot is removed and only Bob's Web session comes
    // back after the restart.
    delete android;

    LogCapture log;
    restartServerAndEngine();
    pump();
    EXPECT_TRUE(log.contains(QtDebugMsg, kRestoredLine));
    EXPECT_EQ(pool()->userSessionCount(), 1);
    EXPECT_EQ(pool()->findUserSessionByUserSessionId(androidId), nullptr);

    // Nothing to restore: no line.
    snapshots()->replaceAllUserSessionSnapshots({});
    log.clear();
    restartServerAndEngine();
    pump();
    EXPECT_FALSE(log.contains(kRestoredLine));
    EXPECT_EQ(pool()->userSessionCount(), 0);
}

TEST_F(UserSessionPreserverTest, ARestoredSessionExpiresFromItsStoredLastAccess)
{
    const QByteArray id = UserSession::generateUserSessionId();
    snapshots()->replaceAllUserSessionSnapshots(
        {snapshotOf(id, kAlice, ClientType::iOS, "token", QDateTime::currentMSecsSinceEpoch() - 5000)});
    // The mobile time-out is 6 s and the last access was 5 s ago, so expiry is due about 1 s after
    // the restart. The 4500 ms limit below leaves slack, yet still rules out a count from the
    // restart, which would take six seconds.
    restartServerAndEngine(3600, 6);
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    pump();
    QPointer<UserSession> session = pool()->findUserSessionByUserSessionId(id);
    ASSERT_TRUE(session);
    // Due about a second after the restart; a time-out counted from the
    // restart would take six.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session; }, 30000));
    EXPECT_LT(sinceRestart.elapsed(), 4500);
}

TEST_F(UserSessionPreserverTest, ASessionMadeBeforeTheFirstTurnGetsNoTwin)
{
    UserSession *early = nullptr;
    {
        // A server whose first turn has not come yet.
        m_server.reset();
        // The new server is built without running a turn, so the session below exists before any
        // restore has run.
        m_server = std::make_unique<KestroServer>(
            KestroServerSettings(HostPort("127.0.0.1", 0), false, QString(), 3600, 604800), m_engine.get(), nullptr);
        early = createSession(kAlice, ClientType::Android, "token");
    }
    const QByteArray id = early->userSessionId();
    LogCapture log;
    pump();
    // The restore sees the live session with the same id and neither recreates it nor logs the
    // restored line, so the pool holds just the one object.
    EXPECT_FALSE(log.contains(kRestoredLine));
    EXPECT_EQ(pool()->userSessionCount(), 1);
    EXPECT_EQ(pool()->findUserSessionByUserSessionId(id), early);
    // Its snapshot is still stored.
    restartServerAndEngine();
    EXPECT_NE(pool()->findUserSessionByUserSessionId(id), nullptr);
}

TEST_F(UserSessionPreserverTest, ExpiryOfSnapshotsByClientType)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    struct Case
    {
        ClientType clientType;
        qint64 lastAccess;
        bool expired;
    };
    // Time-outs: web 3600 s, mobile 604,800 s.
    const QList<Case> cases = {
        {ClientType::Web, now - 3500 * 1000, false},      {ClientType::Web, now - 3700 * 1000, true},
        {ClientType::iOS, now - 6 * kDayMillis, false},   {ClientType::Android, now - 8 * kDayMillis, true},
        {ClientType::Android, now + kDayMillis, false},   {ClientType::Unknown, now, true},
        {ClientType::LinuxDesktop, now, true},
    };
    UserSessionPreserver *preserver = nullptr;
    // The loop keeps scanning after a match, so if several children are preservers, the last one
    // found is the one used.
    for (QObject *child : m_server->children()) {
        if (auto *candidate = dynamic_cast<UserSessionPreserver *>(child)) {
            preserver = candidate;
        }
    }
    ASSERT_NE(preserver, nullptr);
    for (const Case &c : cases) {
        EXPECT_EQ(preserver->isUserSessionSnapshotExpired(snapshotOf("id", kAlice, c.clientType, "t", c.lastAccess)),
                  c.expired)
            << c.clientType.name().toStdString();
    }
}

} // namespace user_session_preserver_test
