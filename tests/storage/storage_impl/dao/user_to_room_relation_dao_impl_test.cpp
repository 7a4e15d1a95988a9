/*
 * Tests the user-to-room relation DAO, which keeps one row per (user, room) pair along with its
 * moderator properties. Tests insert through join, which inserts or replaces a pair. They read
 * results through pairsOf, which flattens a returned set to (user, room) pairs in the set's own
 * order so whole lists compare directly. SetUp adds users 1 to 4 and rooms 10 to 13 because both
 * ids are foreign keys. Beyond lookups by user, room and room list, the tests cover the query for
 * users sharing a room and the progress lines logged while the whole table loads.
 */
#include "dao_test_fixture.h"
#include "log_capture.h"
#include "storage_exception_check.h"

#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"

#include <utility>

using namespace dao_test;

namespace {

using Pairs = QList<std::pair<qint64, qint64>>;

// The set's iteration order is kept, so the comparisons below also check the order the DAO
// returns.
Pairs pairsOf(const UserToRoomRelationSet &relations)
{
    Pairs pairs;
    for (const UserToRoomRelation &relation : relations)
        pairs.append({relation.userId(), relation.roomId()});
    return pairs;
}

UserToRoomRelationProperties moderator(bool isModerator)
{
    UserToRoomRelationProperties properties;
    properties.setIsModerator(isModerator);
    return properties;
}

class UserToRoomRelationDaoImplTest : public DaoTest
{
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        for (qint64 id = 1; id <= 4; ++id)
            addUser(id);
        for (qint64 id = 10; id <= 13; ++id)
            addRoom(id);
    }

    void join(qint64 userId, qint64 roomId, bool isModerator = false)
    {
        // Every relation carries an explicit moderator flag, so replacing a row shows through that
        // flag.
        m_relationDao->insertOrReplaceUserToRoomRelation(UserToRoomRelation(userId, roomId, moderator(isModerator)));
    }
};

TEST_F(UserToRoomRelationDaoImplTest, MembershipIsFoundReplacedAndDeleted)
{
    EXPECT_TRUE(m_relationDao->findUserToRoomRelationByUserIdAndRoomId(1, 10).isNull());

    join(1, 10, true);
    UserToRoomRelation found = m_relationDao->findUserToRoomRelationByUserIdAndRoomId(1, 10);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found.userId(), 1);
    EXPECT_EQ(found.roomId(), 10);
    EXPECT_TRUE(found.properties().isModerator());
    // Arguments go user first, then room; swapped as (10, 1), they name a user 10 and a room 1,
    // which do not exist.
    EXPECT_TRUE(m_relationDao->findUserToRoomRelationByUserIdAndRoomId(10, 1).isNull());

    // Joining the same pair again replaces the row: there is still one relation, and its flag is
    // now false.
    join(1, 10, false);
    EXPECT_EQ(m_relationDao->count(), 1);
    EXPECT_FALSE(m_relationDao->findUserToRoomRelationByUserIdAndRoomId(1, 10).properties().isModerator());

    m_relationDao->deleteUserToRoomRelationByUserIdAndRoomId(1, 11); // none: no error
    m_relationDao->deleteUserToRoomRelationByUserIdAndRoomId(1, 10);
    EXPECT_EQ(m_relationDao->count(), 0);
}

TEST_F(UserToRoomRelationDaoImplTest, MembershipOfAMissingRoomOrUserFails)
{
    // Each pair has one missing side, room 99 and then user 99, and the trace shows which one
    // failed.
    for (const auto &[userId, roomId] : Pairs{{1, 99}, {99, 10}}) {
        SCOPED_TRACE(testing::Message() << userId << ", " << roomId);
        expectStorageException([&] { join(userId, roomId); },
                               QStringLiteral("storage_impl::UserToRoomRelationDaoImpl::insertOrReplaceUserToRoomRelation"),
                               QStringLiteral("constraint failed"));
    }
    EXPECT_EQ(m_relationDao->count(), 0);
}

TEST_F(UserToRoomRelationDaoImplTest, SelectionsByUserRoomAndRooms)
{
    // The pairs are inserted in mixed order; every expected list below comes back ordered by user
    // id, then by room id.
    for (const auto &[userId, roomId] : Pairs{{3, 11}, {1, 12}, {2, 10}, {1, 10}, {3, 10}, {2, 12}})
        join(userId, roomId);

    EXPECT_EQ(pairsOf(m_relationDao->selectUserToRoomRelationsByUserId(1)), (Pairs{{1, 10}, {1, 12}}));
    EXPECT_EQ(pairsOf(m_relationDao->selectUserToRoomRelationsByUserId(4)), Pairs{});
    EXPECT_EQ(pairsOf(m_relationDao->selectUserToRoomRelationsByRoomId(10)), (Pairs{{1, 10}, {2, 10}, {3, 10}}));
    EXPECT_EQ(pairsOf(m_relationDao->selectUserToRoomRelationsByRoomId(13)), Pairs{});

    EXPECT_EQ(pairsOf(m_relationDao->selectUserToRoomRelationsByRoomIds({})), Pairs{});
    EXPECT_EQ(pairsOf(m_relationDao->selectUserToRoomRelationsByRoomIds({13, 99})), Pairs{});
    // The result is ordered by user first, so (3, 11) follows the two pairs of room 12; room 13
    // has no members and unknown room 99 adds nothing above.
    EXPECT_EQ(pairsOf(m_relationDao->selectUserToRoomRelationsByRoomIds({11, 12, 13})),
              (Pairs{{1, 12}, {2, 12}, {3, 11}}));

    EXPECT_EQ(pairsOf(m_relationDao->selectAllUserToRoomRelations()),
              (Pairs{{1, 10}, {1, 12}, {2, 10}, {2, 12}, {3, 10}, {3, 11}}));
}

TEST_F(UserToRoomRelationDaoImplTest, PropertiesSurviveEverySelection)
{
    // The flag is set true, so each selection path must read the properties blob and not just the
    // ids.
    join(2, 11, true);
    EXPECT_TRUE(m_relationDao->selectUserToRoomRelationsByUserId(2).find(2, 11).properties().isModerator());
    EXPECT_TRUE(m_relationDao->selectUserToRoomRelationsByRoomId(11).find(2, 11).properties().isModerator());
    EXPECT_TRUE(m_relationDao->selectUserToRoomRelationsByRoomIds({11}).find(2, 11).properties().isModerator());
    EXPECT_TRUE(m_relationDao->selectAllUserToRoomRelations().find(2, 11).properties().isModerator());
}

TEST_F(UserToRoomRelationDaoImplTest, UserIdsByMutualRooms)
{
    // The user's own id is always in the result, even when they share no room.
    EXPECT_EQ(m_relationDao->userIdsByMutualRooms(1).values(), QList<qint64>{1}) << "in no room";

    join(4, 13);
    EXPECT_EQ(m_relationDao->userIdsByMutualRooms(4).values(), QList<qint64>{4}) << "alone in a room";

    join(1, 10);
    join(2, 10);
    join(2, 11);
    join(3, 11);
    // User 2 is in rooms 10 and 11, whose members are {1, 2} and {2, 3}, so the union is {1, 2,
    // 3}; user 1 shares only room 10, with user 2.
    EXPECT_EQ(m_relationDao->userIdsByMutualRooms(1).values(), (QList<qint64>{1, 2}));
    EXPECT_EQ(m_relationDao->userIdsByMutualRooms(2).values(), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(m_relationDao->userIdsByMutualRooms(3).values(), (QList<qint64>{2, 3}));

    // Sharing several rooms counts a user once.
    join(1, 11);
    // Once user 1 is also in room 11, user 3's result gains user 1, and each id still appears
    // once.
    EXPECT_EQ(m_relationDao->userIdsByMutualRooms(3).values(), (QList<qint64>{1, 2, 3}));
}

TEST_F(UserToRoomRelationDaoImplTest, FullLoadOfAnEmptyTableLogsOnlyStartAndEnd)
{
    // Even with no rows, the load logs a start line and an end line and no progress line.
    LogCapture log;
    EXPECT_TRUE(m_relationDao->selectAllUserToRoomRelations().isEmpty());
    const QStringList messages = log.messages();
    ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(messages.at(0), QStringLiteral("Reading 0 user-to-room relations..."));
    EXPECT_TRUE(messages.at(1).startsWith(QStringLiteral("Done. Read 0 user-to-room relations in ")));
    EXPECT_TRUE(messages.at(1).endsWith(QStringLiteral(" millis.")));
}

TEST_F(UserToRoomRelationDaoImplTest, FullLoadLogsProgressEvery50000RowsAndAtTheEnd)
{
    // 1200 users in 100 rooms each.
    rawExec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 1299) "
            "INSERT INTO USER (USER_ID, USER_NAME, PASSWORD_HASH, ACCOUNT_STATUS, IS_ADMIN, PROPERTIES, "
            "CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS) SELECT i, 'u' || i, '', 0, 0, x'', 0, 0 FROM n");
    // These are rooms 100 to 199; with users 100 to 1299 from above, the cross join below gives
    // 1200 × 100 = 120000 relations, and starting at 100 keeps clear of the fixture's users and
    // rooms.
    rawExec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 199) "
            "INSERT INTO ROOM SELECT i, 0, '', x'', 0, 0 FROM n");
    // x'' gives every generated relation empty properties.
    rawExec("INSERT INTO USER_TO_ROOM_RELATION SELECT USER_ID, ROOM_ID, x'' FROM USER, ROOM "
            "WHERE USER_ID >= 100 AND ROOM_ID >= 100");
    ASSERT_EQ(m_relationDao->count(), 120000);

    LogCapture log;
    const UserToRoomRelationSet relations = m_relationDao->selectAllUserToRoomRelations();
    EXPECT_EQ(relations.size(), 120000);
    // The first and last relations belong to users 100 and 1299, so the full load returns
    // relations ordered by user.
    EXPECT_EQ(relations.relations().first().userId(), 100);
    EXPECT_EQ(relations.relations().last().userId(), 1299);

    const QStringList messages = log.messages();
    ASSERT_EQ(messages.size(), 5) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(messages.at(0), QStringLiteral("Reading 120000 user-to-room relations..."));
    // Each progress line gives the rows read and their share of the total: 50000 / 120000 = 41.67%
    // and 100000 / 120000 = 83.33%.
    EXPECT_EQ(messages.at(1), QStringLiteral("50000 - 41.67%"));
    EXPECT_EQ(messages.at(2), QStringLiteral("100000 - 83.33%"));
    // The end of the load adds a progress line at 100.00%, even though 120000 is not a multiple of
    // 50000.
    EXPECT_EQ(messages.at(3), QStringLiteral("120000 - 100.00%"));
    EXPECT_TRUE(messages.at(4).startsWith(QStringLiteral("Done. Read 120000 user-to-room relations in ")));
    // All lines, the progress ones included, are logged at debug level.
    for (const LogCapture::Entry &entry : log.entries())
        EXPECT_EQ(entry.type, QtDebugMsg);
}

} // namespace
