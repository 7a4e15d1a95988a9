/*
 * Tests the engine's session snapshot operations against the storage that EngineFixture sets up.
 * Each test writes through the engine and reads back straight from the DAO, with describe turning
 * the rows into "id:user:time" strings. Only users 1 and 2 exist, so snapshots naming any other
 * user show how the engine treats a missing user. The recorder made in SetUp must still be empty
 * in TearDown, so every test also checks that no snapshot operation announces an event.
 */
#include "engine_fixture.h"

#include "engine/user_session_snapshot_engine.h"
#include "persistent_data_entities/session/user_session_snapshot.h"
#include "storage/storage_interface/dao/user_session_snapshot_dao.h"
#include "storage/storage_interface/storage_exception.h"

namespace engine_test {
namespace {

// The device token is derived from the session id, e.g. "a" gives "device-a", so a test can tell
// whose properties were stored; lastAccessed defaults to 100, hence the ":100" ending most
// expected strings.
UserSessionSnapshot snapshot(const char *sessionId, qint64 userId, qint64 lastAccessed = 100)
{
    UserSessionSnapshotProperties properties;
    properties.setClientDeviceToken(QStringLiteral("device-") + QString::fromLatin1(sessionId));
    return UserSessionSnapshot(QByteArray(sessionId), userId, properties, lastAccessed);
}

// "sessionId:userId:lastAccessed" per stored snapshot, in table order.
QStringList describe(const QList<UserSessionSnapshot> &snapshots)
{
    QStringList texts;
    for (const UserSessionSnapshot &s : snapshots) {
        texts.append(QStringLiteral("%1:%2:%3")
                         .arg(QString::fromLatin1(s.userSessionId()))
                         .arg(s.userId())
                         .arg(s.lastAccessedByClientUtcMillis()));
    }
    return texts;
}

class UserSessionSnapshotEngineTest : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The users are added before the recorder exists, so only events raised by the test body
        // reach the check in TearDown.
        addUser(1);
        addUser(2);
        m_recorder = std::make_unique<EngineEventRecorder>(m_engine.get());
    }

    void TearDown() override
    {
        // Checked before reset, which destroys the recorder and its events.
        EXPECT_TRUE(m_recorder->events().isEmpty()) << "session snapshots have no events";
        m_recorder.reset();
        EngineFixture::TearDown();
    }

    UserSessionSnapshotEngine *snapshots() { return m_engine->userSessionSnapshotEngine(); }
    // Reads the DAO directly rather than through the engine, so assertions see the rows actually
    // stored.
    QStringList storedSnapshots() { return describe(m_storage->userSessionSnapshotDao()->allUserSessionSnapshots()); }

    std::unique_ptr<EngineEventRecorder> m_recorder;
};

TEST_F(UserSessionSnapshotEngineTest, TakeAllReturnsEverySnapshotAndEmptiesTheTable)
{
    snapshots()->replaceAllUserSessionSnapshots({snapshot("a", 1), snapshot("b", 2), snapshot("c", 1)});

    // The rows come back in the order they were given, user 1 twice; the second take returns
    // nothing, so taking both reads and clears the table.
    const QList<UserSessionSnapshot> taken = snapshots()->takeAllUserSessionSnapshots();
    EXPECT_EQ(describe(taken), (QStringList{"a:1:100", "b:2:100", "c:1:100"}));
    EXPECT_EQ(taken.at(0).properties().clientDeviceToken(), QStringLiteral("device-a"));
    EXPECT_TRUE(storedSnapshots().isEmpty());
    EXPECT_TRUE(snapshots()->takeAllUserSessionSnapshots().isEmpty());
}

TEST_F(UserSessionSnapshotEngineTest, ReplaceAllKeepsOutSnapshotsOfMissingUsers)
{
    snapshots()->replaceAllUserSessionSnapshots({snapshot("old", 1)});

    // "old" disappears, and "gone" names user 3, who does not exist, so it is left out without an
    // error while "a" and "b" are kept.
    snapshots()->replaceAllUserSessionSnapshots({snapshot("a", 1), snapshot("gone", 3), snapshot("b", 2)});
    EXPECT_EQ(storedSnapshots(), (QStringList{"a:1:100", "b:2:100"}));

    // An empty list clears the table.
    snapshots()->replaceAllUserSessionSnapshots({});
    EXPECT_TRUE(storedSnapshots().isEmpty());
}

TEST_F(UserSessionSnapshotEngineTest, FailedReplaceAllKeepsTheSnapshotsStoredBefore)
{
    snapshots()->replaceAllUserSessionSnapshots({snapshot("a", 1), snapshot("b", 2)});

    // Two snapshots of one session: the second insert is refused by the table.
    EXPECT_THROW(snapshots()->replaceAllUserSessionSnapshots({snapshot("x", 1), snapshot("x", 2)}), StorageException);

    // The failed replace kept "a" and "b", so its deletion of the old rows was undone along with
    // the refused inserts.
    EXPECT_EQ(storedSnapshots(), (QStringList{"a:1:100", "b:2:100"}));
    // The storage goes on working after the failure.
    snapshots()->insertOrReplaceUserSessionSnapshot(snapshot("c", 2));
    EXPECT_EQ(storedSnapshots(), (QStringList{"a:1:100", "b:2:100", "c:2:100"}));
}

TEST_F(UserSessionSnapshotEngineTest, InsertOrReplaceReplacesTheSnapshotOfTheSession)
{
    snapshots()->insertOrReplaceUserSessionSnapshot(snapshot("a", 1, 100));
    snapshots()->insertOrReplaceUserSessionSnapshot(snapshot("b", 2, 100));
    // Re-inserting session "a" with user 2 and time 200 puts it after "b", so the old row is
    // removed and a new one added rather than edited in place.
    snapshots()->insertOrReplaceUserSessionSnapshot(snapshot("a", 2, 200));

    EXPECT_EQ(storedSnapshots(), (QStringList{"b:2:100", "a:2:200"}));
}

TEST_F(UserSessionSnapshotEngineTest, InsertOrReplaceForAMissingUserOnlyRemovesTheOldSnapshot)
{
    snapshots()->insertOrReplaceUserSessionSnapshot(snapshot("a", 1));
    snapshots()->insertOrReplaceUserSessionSnapshot(snapshot("b", 2));

    // User 99 does not exist: the old "a" row is removed but no new one is stored.
    snapshots()->insertOrReplaceUserSessionSnapshot(snapshot("a", 99));

    EXPECT_EQ(storedSnapshots(), QStringList{"b:2:100"});
}

TEST_F(UserSessionSnapshotEngineTest, DeleteBySessionIdRemovesOnlyThatSession)
{
    snapshots()->replaceAllUserSessionSnapshots({snapshot("a", 1), snapshot("b", 2)});

    snapshots()->deleteUserSessionSnapshotByUserSessionId(QByteArray("a"));
    // An unknown session id is ignored without an exception.
    snapshots()->deleteUserSessionSnapshotByUserSessionId(QByteArray("unknown"));

    EXPECT_EQ(storedSnapshots(), QStringList{"b:2:100"});
}

} // namespace
} // namespace engine_test
