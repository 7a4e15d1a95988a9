/*
 * Tests the engine's user-to-room relation operations on a fixture that supplies users, rooms,
 * memberships, a recorder of engine events and a way to make storage fail. Each test checks three
 * things together: the rows stored, the events announced with their texts, and the warning logged
 * when the engine refuses a call instead of throwing. Deletions are checked for the users named in
 * usersToNotify, who are gathered before any row is removed. A bulk deletion that fails must leave
 * both the rows and the events untouched, even after the engine is reopened.
 */
#include "engine/engine_error.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "storage/storage_interface/storage_exception.h"
#include "engine_fixture.h"
#include "log_capture.h"

#include <gtest/gtest.h>

namespace engine_impl_test {
namespace {

class UserToRoomRelationEngineTest : public EngineFixture
{
protected:
    UserToRoomRelationEngine *relations() { return m_engine->userToRoomRelationEngine(); }

    // The moderator flag defaults to false.
    static UserToRoomRelation relation(qint64 userId, qint64 roomId, bool isModerator = false)
    {
        UserToRoomRelationProperties properties;
        properties.setIsModerator(isModerator);
        return UserToRoomRelation(userId, roomId, properties);
    }
};

TEST_F(UserToRoomRelationEngineTest, CreateStoresAndAnnouncesOnce)
{
    addUser(1);
    addRoom(10, RoomType::Public, {});
    relations()->createUserToRoomRelation(relation(1, 10));
    EXPECT_TRUE(isMember(1, 10));
    EXPECT_EQ(m_events->texts(), QStringList{"UserToRoomRelationCreatedEngineEvent[m_userId=1, m_roomId=10]"});

    // A second create does not change the stored properties: that is update's job.
    LogCapture log;
    m_events->clear();
    // A create for an existing pair is only logged: the stored flag stays false and nothing is
    // announced.
    relations()->createUserToRoomRelation(relation(1, 10, true));
    EXPECT_TRUE(log.contains(QtWarningMsg, "UserToRoomRelation already exists"));
    EXPECT_FALSE(relations()->findUserToRoomRelationByUserIdAndRoomId(1, 10).properties().isModerator());
    EXPECT_TRUE(m_events->texts().isEmpty());
}

// The foreign keys would throw; a bad id is refused like any broken rule.
TEST_F(UserToRoomRelationEngineTest, CreateForMissingUserOrRoomIsRefusedWithoutException)
{
    addUser(1);
    addRoom(10, RoomType::Public, {});
    struct Case
    {
        qint64 userId;
        qint64 roomId;
        QString logged;
    };
    // When both ids are missing, the missing user is the one reported.
    const QList<Case> cases{
        {7, 10, EngineError::userNotFound(7)},
        {1, 70, EngineError::roomNotFound(70)},
        {7, 70, EngineError::userNotFound(7)},
    };
    for (const Case &c : cases) {
        LogCapture log;
        // Each bad id is refused with a warning and no exception, and nothing is stored.
        EXPECT_NO_THROW(relations()->createUserToRoomRelation(relation(c.userId, c.roomId)));
        EXPECT_TRUE(log.contains(QtWarningMsg, c.logged)) << c.logged.toStdString();
        EXPECT_FALSE(isMember(c.userId, c.roomId));
    }
    EXPECT_TRUE(m_events->texts().isEmpty());
}

TEST_F(UserToRoomRelationEngineTest, UpdateReplacesExistingAndRefusesMissing)
{
    addUser(1);
    addRoom(10, RoomType::Public, {1});

    relations()->updateUserToRoomRelation(relation(1, 10, true));
    EXPECT_TRUE(relations()->findUserToRoomRelationByUserIdAndRoomId(1, 10).properties().isModerator());
    // Unchanged properties are written and announced all the same.
    relations()->updateUserToRoomRelation(relation(1, 10, true));
    const QString updated = "UserToRoomRelationUpdatedEngineEvent[m_userId=1, m_roomId=10]";
    EXPECT_EQ(m_events->texts(), QStringList({updated, updated}));

    LogCapture log;
    m_events->clear();
    // Room 11 does not exist, so no relation with it can be updated.
    relations()->updateUserToRoomRelation(relation(1, 11, true));
    EXPECT_TRUE(log.contains(QtWarningMsg, "\"UserToRoomRelation not found by userId=1 and roomId=11.\""));
    EXPECT_FALSE(isMember(1, 11));
    EXPECT_TRUE(m_events->texts().isEmpty());
}

TEST_F(UserToRoomRelationEngineTest, DeleteOneNamesEveryoneWhoSharedARoomBefore)
{
    for (qint64 userId : {1, 2, 3, 4}) {
        addUser(userId);
    }
    addRoom(10, RoomType::Public, {1, 2, 3});
    addRoom(11, RoomType::Public, {3, 4});

    // The list to notify holds user 1 and the members left in room 10, but not user 4, who shares
    // no room with user 1.
    relations()->deleteUserToRoomRelation(1, 10);
    EXPECT_FALSE(isMember(1, 10));
    EXPECT_EQ(m_events->texts(),
              QStringList{"UserToRoomRelationDeletedEngineEvent[m_userId=1, m_roomId=10, m_usersToNotify={1,2,3}]"});

    LogCapture log;
    m_events->clear();
    // Deleting a pair that is already gone logs it as not found and announces nothing.
    relations()->deleteUserToRoomRelation(1, 10);
    EXPECT_TRUE(log.contains(QtWarningMsg, EngineError::userToRoomRelationNotFound(1, 10)));
    EXPECT_TRUE(m_events->texts().isEmpty());
}

TEST_F(UserToRoomRelationEngineTest, DeleteByRoomIdAnnouncesEachMemberWithAllFormerMembers)
{
    for (qint64 userId : {1, 2, 3, 4}) {
        addUser(userId);
    }
    // The members are added in the order 3, 1, 2, yet the events come by ascending user id, each
    // naming every former member.
    addRoom(10, RoomType::Public, {3, 1, 2});
    addRoom(11, RoomType::Public, {4});

    relations()->deleteUserToRoomRelationsByRoomId(10);
    EXPECT_EQ(m_events->texts(),
              QStringList({
                  "UserToRoomRelationDeletedEngineEvent[m_userId=1, m_roomId=10, m_usersToNotify={1,2,3}]",
                  "UserToRoomRelationDeletedEngineEvent[m_userId=2, m_roomId=10, m_usersToNotify={1,2,3}]",
                  "UserToRoomRelationDeletedEngineEvent[m_userId=3, m_roomId=10, m_usersToNotify={1,2,3}]",
              }));
    EXPECT_TRUE(relations()->userIdsByRoomId(10).values().isEmpty());
    EXPECT_TRUE(isMember(4, 11));

    m_events->clear();
    // A room with no members left gives no events.
    relations()->deleteUserToRoomRelationsByRoomId(10);
    EXPECT_TRUE(m_events->texts().isEmpty());
}

TEST_F(UserToRoomRelationEngineTest, DeleteByUserIdAnnouncesEachRoomWithTheMutualUsersBefore)
{
    for (qint64 userId : {1, 2, 3, 4}) {
        addUser(userId);
    }
    addRoom(10, RoomType::Public, {1, 2});
    addRoom(11, RoomType::Public, {1, 3});
    addRoom(12, RoomType::Public, {4});

    // Both events name {1,2,3}, the users sharing any room with user 1 before, not only that
    // room's members: room 10 alone held 1 and 2.
    relations()->deleteUserToRoomRelationsByUserId(1);
    EXPECT_EQ(m_events->texts(),
              QStringList({
                  "UserToRoomRelationDeletedEngineEvent[m_userId=1, m_roomId=10, m_usersToNotify={1,2,3}]",
                  "UserToRoomRelationDeletedEngineEvent[m_userId=1, m_roomId=11, m_usersToNotify={1,2,3}]",
              }));
    EXPECT_TRUE(relations()->roomIdsByUserId(1).values().isEmpty());
    EXPECT_EQ(relations()->userIdsByRoomId(10), FlatSet<qint64>({2}));
}

TEST_F(UserToRoomRelationEngineTest, Lookups)
{
    for (qint64 userId : {1, 2, 3}) {
        addUser(userId);
    }
    addRoom(10, RoomType::Public, {});
    addRoom(11, RoomType::Public, {});
    // Users 1 and 3 are moderators in room 10.
    addMembership(1, 10, true);
    addMembership(2, 10);
    addMembership(3, 10, true);
    addMembership(2, 11);

    EXPECT_EQ(relations()->moderatorUserIdsByRoomId(10), FlatSet<qint64>({1, 3}));
    EXPECT_TRUE(relations()->moderatorUserIdsByRoomId(11).values().isEmpty());
    EXPECT_EQ(relations()->roomIdsByUserId(2), FlatSet<qint64>({10, 11}));
    // The users sharing rooms 10 and 11 with user 2 include user 2 itself.
    EXPECT_EQ(relations()->userIdsByMutualRooms(2), FlatSet<qint64>({1, 2, 3}));
    // The storage's answer for a user in no room: the user alone.
    EXPECT_EQ(relations()->userIdsByMutualRooms(9), FlatSet<qint64>({9}));
    // Room 12 does not exist, so only user 2's relation to room 11 is found.
    EXPECT_EQ(relations()->selectUserToRoomRelationsByRoomIds(FlatSet<qint64>({11, 12})).size(), 1);
    EXPECT_EQ(relations()->selectAllUserToRoomRelations().size(), 4);
    // A missing pair gives a null relation rather than an exception.
    EXPECT_TRUE(relations()->findUserToRoomRelationByUserIdAndRoomId(3, 11).isNull());
}

TEST_F(UserToRoomRelationEngineTest, FailedBulkDeletionRollsBackAndAnnouncesNothing)
{
    for (qint64 userId : {1, 2, 3}) {
        addUser(userId);
    }
    addRoom(10, RoomType::Public, {1, 2, 3});
    // The delete fails at user 3's row. Rows already deleted in the same call come back and no
    // event is sent, and reopening the engine shows the rollback reached storage too.
    failOn("DELETE", "USER_TO_ROOM_RELATION", "OLD.USER_ID = 3");

    EXPECT_THROW(relations()->deleteUserToRoomRelationsByRoomId(10), StorageException);
    EXPECT_TRUE(m_events->texts().isEmpty());
    EXPECT_EQ(relations()->userIdsByRoomId(10), FlatSet<qint64>({1, 2, 3}));

    reopenEngine();
    EXPECT_EQ(relations()->userIdsByRoomId(10), FlatSet<qint64>({1, 2, 3}));
}

} // namespace
} // namespace engine_impl_test
