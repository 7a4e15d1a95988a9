/*
 * Tests the user-to-room relation cache that the storage cache puts in front of the relation DAO.
 * The cache loads the whole table once, with a single selectAllUserToRoomRelations, and answers
 * every other read from that copy. It also keeps one mutual-room set per user, which is emptied by
 * any membership write. A handler hears about joins and leaves. The tests cover a failing inner
 * call, which must leave memory unchanged, and toString, whose output shows whether the table is
 * loaded. Results are checked against the bare SQLite DAO over the same connection.
 */
#include "cache_test_fixture.h"

#include "storage/storage_cache/impl/user_to_room_relation_cache.h"

namespace storage_cache_test {
namespace {

class UserToRoomRelationCacheTest : public StorageCacheTest
{
protected:
    void SetUp() override
    {
        StorageCacheTest::SetUp();
        // Users and rooms 1 to 4 exist, so relations can refer to any pair in that range.
        for (qint64 id = 1; id <= 4; ++id) {
            addUser(id);
            addRoom(id);
        }
    }

    UserToRoomRelationDao *relations() { return m_cache->userToRoomRelationDao(); }
    storage_cache_impl::UserToRoomRelationCache *relationCache()
    {
        // The storage cache's relation DAO is taken to be this cache class, which gives access to
        // its test hooks.
        return static_cast<storage_cache_impl::UserToRoomRelationCache *>(relations());
    }
    void join(qint64 userId, qint64 roomId) { relations()->insertOrReplaceUserToRoomRelation(makeRelation(userId, roomId)); }
};

TEST_F(UserToRoomRelationCacheTest, ReadsAgreeWithSQLiteAndLoadTheTableOnce)
{
    join(1, 1);
    join(2, 1);
    join(2, 2);
    join(3, 3);
    // The third argument makes user 2 a moderator of room 2. It replaces the relation added two
    // lines above, so the table still has four rows.
    relations()->insertOrReplaceUserToRoomRelation(makeRelation(2, 2, true));

    const FlatSet<qint64> roomIds{1, 2, 4};
    for (UserToRoomRelationDao *dao : {relations(), bare()->userToRoomRelationDao()}) {
        SCOPED_TRACE(dao == relations() ? "cache" : "sqlite");
        EXPECT_EQ(dao->selectUserToRoomRelationsByUserId(2).roomIds(), FlatSet<qint64>({1, 2}));
        EXPECT_EQ(dao->selectUserToRoomRelationsByRoomId(1).userIds(), FlatSet<qint64>({1, 2}));
        // Rooms 1, 2 and 4 hold two relations, one relation and none, so three relations come
        // back.
        EXPECT_EQ(dao->selectUserToRoomRelationsByRoomIds(roomIds).size(), 3);
        EXPECT_EQ(dao->selectAllUserToRoomRelations().size(), 4);
        EXPECT_TRUE(dao->findUserToRoomRelationByUserIdAndRoomId(2, 2).properties().isModerator());
        EXPECT_TRUE(dao->findUserToRoomRelationByUserIdAndRoomId(1, 2).isNull());
        EXPECT_TRUE(dao->selectUserToRoomRelationsByUserId(4).isEmpty());
    }
    // Over all the cache's reads, the inner DAO is reached only by one full-table load and by none
    // of the narrower queries.
    EXPECT_EQ(calls("selectAllUserToRoomRelations"), 1);
    EXPECT_EQ(calls("selectUserToRoomRelationsByUserId") + calls("selectUserToRoomRelationsByRoomId")
                  + calls("selectUserToRoomRelationsByRoomIds") + calls("findUserToRoomRelationByUserIdAndRoomId"),
              0);
}

TEST_F(UserToRoomRelationCacheTest, MutualRoomsAreComputedOncePerUserUntilTheNextMembershipWrite)
{
    join(1, 1);
    join(2, 1);
    join(2, 2);
    join(3, 2);

    struct Case
    {
        qint64 userId;
        FlatSet<qint64> expected;
    };
    // User 1 shares room 1 with user 2. User 2 reaches user 1 through room 1 and user 3 through
    // room 2. User 4 has no rooms, but the result still holds the user's own id.
    const Case cases[] = {{1, {1, 2}}, {2, {1, 2, 3}}, {3, {2, 3}}, {4, {4}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.userId);
        EXPECT_EQ(relations()->userIdsByMutualRooms(c.userId), c.expected);
        EXPECT_EQ(relations()->userIdsByMutualRooms(c.userId), c.expected);
        EXPECT_EQ(bare()->userToRoomRelationDao()->userIdsByMutualRooms(c.userId), c.expected);
    }
    // One memoised set per user. Each second call above was answered from it, and no call was
    // delegated.
    EXPECT_EQ(relationCache()->mutualRoomsSize(), 4);
    EXPECT_EQ(calls("userIdsByMutualRooms"), 0);

    relations()->deleteUserToRoomRelationByUserIdAndRoomId(2, 1);
    // Any membership write drops every memoised set, not only those of the users involved.
    EXPECT_EQ(relationCache()->mutualRoomsSize(), 0);
    EXPECT_EQ(relations()->userIdsByMutualRooms(1), FlatSet<qint64>({1}));
    join(4, 2);
    // The memo is rebuilt after the join, so user 3 now shares room 2 with users 2 and 4.
    EXPECT_EQ(relations()->userIdsByMutualRooms(3), FlatSet<qint64>({2, 3, 4}));
}

TEST_F(UserToRoomRelationCacheTest, ReportsUsersWhoJoinOrLeaveButNotPropertyChanges)
{
    QList<qint64> reported;
    relationCache()->setMembershipChangedHandler([&reported](qint64 userId) { reported.append(userId); });

    join(1, 1); // table not loaded before: reported to be safe
    join(2, 1);
    // Replacing an existing relation with new properties is not a join, so it is not reported.
    relations()->insertOrReplaceUserToRoomRelation(makeRelation(2, 1, true));
    // Deleting a relation that does not exist changes no membership and is not reported.
    relations()->deleteUserToRoomRelationByUserIdAndRoomId(3, 1);
    relations()->deleteUserToRoomRelationByUserIdAndRoomId(2, 1);

    EXPECT_EQ(reported, QList<qint64>({1, 2, 2}));
}

TEST_F(UserToRoomRelationCacheTest, FailuresLeaveMemoryAsItWas)
{
    join(1, 1);
    // The next inner delete throws, and the relation must still be found in memory afterwards.
    log().failNext(QStringLiteral("deleteUserToRoomRelationByUserIdAndRoomId"));
    EXPECT_THROW(relations()->deleteUserToRoomRelationByUserIdAndRoomId(1, 1), StorageException);
    EXPECT_FALSE(relations()->findUserToRoomRelationByUserIdAndRoomId(1, 1).isNull());

    // Clearing forgets the loaded table, so the next read has to load it again.
    m_cache->clear();
    log().failNext(QStringLiteral("selectAllUserToRoomRelations"));
    EXPECT_THROW(relations()->selectAllUserToRoomRelations(), StorageException);
    // A failed load leaves the cache unloaded rather than half-filled, and the retry loads the one
    // stored row.
    EXPECT_FALSE(relationCache()->isLoaded());
    EXPECT_EQ(relations()->selectAllUserToRoomRelations().size(), 1);
}

TEST_F(UserToRoomRelationCacheTest, ToStringShowsTheBundleOnlyWhenLoaded)
{
    EXPECT_EQ(relationCache()->toString(), QStringLiteral("UserToRoomRelationCache[]"));
    // After this write the cache holds a loaded bundle, and toString then shows its size.
    join(1, 1);
    EXPECT_EQ(relationCache()->toString(),
              QStringLiteral("UserToRoomRelationCache[m_bundlePtr->toString()=UserToRoomRelationBundle[m_all.size()=1]]"));
}

} // namespace
} // namespace storage_cache_test
