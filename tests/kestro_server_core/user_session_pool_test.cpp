// The pool's bounds on one user's Web and mobile sessions, and what a login's
// bookkeeping visits: only the user's bounded sessions and the sessions it made.
#include "session_test_support.h"

#include "engine/user_session_snapshot_engine.h"
#include "kestro_server_core/user_session_expirer.h"
#include "persistent_data_entities/session/user_session_snapshot.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>

namespace user_session_pool_test {

using session_test::kAlice;
using session_test::kBob;

class UserSessionPoolTest : public session_test::SessionFixture
{
protected:
    UserSession *createWebSession(qint64 userId) { return createSession(userId, ClientType::Web); }

    // Waits until the clock has passed the given time, so that a touch now is later than it.
    static void passMillisecond(qint64 utcMillis)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentMSecsSinceEpoch() > utcMillis; }, 30000));
    }
};

// Past the bound the session used least recently ends, as a logout ends one:
// gone from the pool with its snapshot after the turn. Other users' sessions,
// and the user's sessions of other client types, are not touched.
TEST_F(UserSessionPoolTest, WebSessionsPastTheBoundEndLeastRecentlyUsedFirst)
{
    constexpr int kBound = UserSessionPool::kMaxWebUserSessionsPerUser;
    const UserSession *desktop = createSession(kAlice, ClientType::Windows);
    for (int i = 0; i < kBound; ++i)
        createWebSession(kBob);
    QList<QPointer<UserSession>> alice;
    for (int i = 0; i < kBound; ++i)
        alice.append(createWebSession(kAlice));
    pump();
    EXPECT_EQ(pool()->webUserSessionCount(kAlice), kBound);

    // The second is used after every other was made: the first and the third go.
    passMillisecond(alice.last()->userSessionExpirer()->lastAccessedByClientUtcMillis());
    alice.at(1)->userSessionExpirer()->touch();
    const UserSession *newer = createWebSession(kAlice);
    const UserSession *newest = createWebSession(kAlice);
    EXPECT_EQ(pool()->webUserSessionCount(kAlice), kBound);
    // Ended as a logout ends a session: on a later turn.
    EXPECT_TRUE(alice.at(0));
    pump();
    EXPECT_FALSE(alice.at(0));
    EXPECT_TRUE(alice.at(1));
    EXPECT_FALSE(alice.at(2));
    EXPECT_TRUE(alice.at(3));
    EXPECT_EQ(pool()->findUserSessionByUserSessionId(newer->userSessionId()), newer);
    EXPECT_EQ(pool()->findUserSessionByUserSessionId(newest->userSessionId()), newest);
    EXPECT_EQ(pool()->userSessionsByUserId(kAlice).size(), kBound + 1);
    EXPECT_TRUE(pool()->userSessionsByUserId(kAlice).contains(desktop));
    EXPECT_EQ(pool()->webUserSessionCount(kBob), kBound);
    EXPECT_EQ(pool()->userSessionCount(), 2 * kBound + 1);

    // One snapshot a live Web session, none of the ended ones.
    QHash<qint64, int> snapshotsByUser;
    for (const UserSessionSnapshot &snapshot : m_engine->userSessionSnapshotEngine()->takeAllUserSessionSnapshots()) {
        ++snapshotsByUser[snapshot.userId()];
        EXPECT_NE(pool()->findUserSessionByUserSessionId(snapshot.userSessionId()), nullptr);
    }
    EXPECT_EQ(snapshotsByUser, (QHash<qint64, int>{{kAlice, kBound}, {kBob, kBound}}));
}

// Mobile sessions (iOS and Android together) outlive their connections as Web
// sessions do, and are bounded alike: past the bound the oldest unused go.
TEST_F(UserSessionPoolTest, MobileSessionsPastTheBoundEndLeastRecentlyUsedFirst)
{
    constexpr int kBound = UserSessionPool::kMaxMobileUserSessionsPerUser;
    const UserSession *web = createWebSession(kAlice);
    const UserSession *desktop = createSession(kAlice, ClientType::Windows);
    QList<QPointer<UserSession>> mobile;
    for (int i = 0; i < kBound + 2; ++i)
        mobile.append(createSession(kAlice, i % 2 == 0 ? ClientType::iOS : ClientType::Android));
    EXPECT_EQ(pool()->mobileUserSessionCount(kAlice), kBound);
    pump();
    EXPECT_FALSE(mobile.at(0));
    EXPECT_FALSE(mobile.at(1));
    for (int i = 2; i < mobile.size(); ++i)
        EXPECT_TRUE(mobile.at(i)) << i;
    EXPECT_EQ(pool()->webUserSessionCount(kAlice), 1);
    EXPECT_EQ(pool()->userSessionsByUserId(kAlice).size(), kBound + 2);
    EXPECT_TRUE(pool()->userSessionsByUserId(kAlice).contains(web));
    EXPECT_TRUE(pool()->userSessionsByUserId(kAlice).contains(desktop));
    delete mobile.at(2).data();
    EXPECT_EQ(pool()->mobileUserSessionCount(kAlice), kBound - 1);
}

// What a login learns of the sessions it made comes from their serials: the
// sessions made after a serial, and only they, however many others there are.
TEST_F(UserSessionPoolTest, SessionsMadeAfterASerialAreFoundWithoutTheOthers)
{
    for (int i = 0; i < 500; ++i)
        createSession(kBob, ClientType::Windows);
    const quint64 before = pool()->lastCreationSerial();
    UserSession *first = createWebSession(kAlice);
    UserSession *second = createSession(kAlice, ClientType::Windows);
    EXPECT_EQ(first->creationSerial(), before + 1);
    EXPECT_EQ(pool()->lastCreationSerial(), second->creationSerial());
    EXPECT_EQ(pool()->userSessionsCreatedAfter(before), (QList<UserSession *>{first, second}));
    EXPECT_EQ(pool()->userSessionsCreatedAfter(first->creationSerial()), (QList<UserSession *>{second}));
    delete second;
    EXPECT_EQ(pool()->userSessionsCreatedAfter(before), (QList<UserSession *>{first}));
    EXPECT_TRUE(pool()->userSessionsCreatedAfter(pool()->lastCreationSerial()).isEmpty());
}

} // namespace user_session_pool_test
