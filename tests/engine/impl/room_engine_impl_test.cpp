/*
 * Tests the room engine against a real database built by the fixture. It covers creating rooms and
 * private rooms, lookups by user and by id, updates, and deletion and history clearing along with
 * the events they emit. Each test seeds users, rooms, memberships, messages and attachments
 * through fixture helpers, then calls the engine through rooms(). It then checks stored rows,
 * captured log lines and the event texts collected in m_events. The failure tests arm failOn so
 * that one storage delete throws, then check that nothing changed and no event was sent, including
 * after reopenEngine reads the file again.
 */
#include "engine_fixture.h"
#include "log_capture.h"

#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/text_message/time_range.h"
#include "storage/storage_interface/storage_exception.h"

#include <gtest/gtest.h>

namespace engine_impl_test {
namespace {

class RoomEngineTest : public EngineFixture
{
protected:
    // Read through m_engine on every call, so after reopenEngine the helper reaches the new
    // engine.
    RoomEngine *rooms() { return m_engine->roomEngine(); }

    static Room publicRoom(qint64 roomId)
    {
        // The two times are passed through unchanged; CreateRoomStoresRoomAndMembersWithOneEvent
        // reads 2000 and 3000 back.
        return Room(roomId, RoomType::Public, QStringLiteral("Room"), RoomProperties(), 2000, 3000);
    }

    static UserToRoomRelation member(qint64 userId, qint64 roomId)
    {
        // The roomId is given separately from the Room passed to createRoom, so a case can build a
        // relation for the wrong room.
        return UserToRoomRelation(userId, roomId, UserToRoomRelationProperties());
    }

    // Memberships whose room row is missing, which only a database written
    // without foreign keys can hold.
    void addMembershipsWithoutRoom(qint64 roomId, const QList<qint64> &userIds)
    {
        waitUntilPassEnds();
        execSql("PRAGMA foreign_keys = OFF");
        for (const qint64 userId : userIds) {
            addMembership(userId, roomId);
        }
        waitUntilPassEnds();
        // Foreign keys are off only between the two waits, so the rest of the test runs with them
        // enforced.
        execSql("PRAGMA foreign_keys = ON");
    }
};

// Each case breaks exactly the first rule the engine checks, and later faults in the same call go
// unreported. For example, the existing room 5 is reported even though its relation names an
// unknown user 8 and room 9.
TEST_F(RoomEngineTest, CreateRoomChecksInOrderAndWritesNothingWhenRefused)
{
    addUser(1);
    addUser(2);
    addRoom(5, RoomType::Public, {});
    struct Case
    {
        const char *name;
        Room room;
        QList<UserToRoomRelation> relations;
        // The one critical message the case must log, and nothing else.
        QString logged;
    };
    const QList<Case> cases{
        {"null room, empty list", Room(), {}, "Wrong room argument: \"Room[Null]\""},
        {"empty list", publicRoom(10), {}, "Wrong userToRoomRelations argument: is empty"},
        {"existing room, faulty relations", publicRoom(5), {member(8, 9)}, "Room already exists with roomId= 5"},
        {"second user missing", publicRoom(10), {member(1, 10), member(8, 10)},
         "Wrong UserToRoomRelation: user not found by userId: 8"},
        {"relation of another room", publicRoom(10), {member(1, 10), member(2, 11)},
         "Wrong UserToRoomRelation: userToRoomRelation.roomId() != room.roomId()"},
    };
    for (const Case &c : cases) {
        // A fresh capture per case, so each comparison sees only that call's messages.
        LogCapture log;
        rooms()->createRoom(c.room, c.relations);
        const QStringList critical = log.messages();
        EXPECT_EQ(critical, QStringList{c.logged}) << c.name;
    }
    // Two cases carried the valid relation member(1, 10) before the bad one, yet neither the room
    // nor that membership was written.
    EXPECT_TRUE(rooms()->findRoomByRoomId(10).isNull());
    EXPECT_FALSE(isMember(1, 10));
    EXPECT_TRUE(m_events->texts().isEmpty());
}

TEST_F(RoomEngineTest, CreateRoomStoresRoomAndMembersWithOneEvent)
{
    addUser(1);
    addUser(2);
    rooms()->createRoom(publicRoom(10), {member(1, 10), member(2, 10)});
    const Room stored = rooms()->findRoomByRoomId(10);
    EXPECT_EQ(stored.roomName(), "Room");
    EXPECT_EQ(stored.createdUtcMillis(), 2000);
    EXPECT_EQ(stored.lastModifiedUtcMillis(), 3000);
    EXPECT_TRUE(isMember(1, 10));
    EXPECT_TRUE(isMember(2, 10));
    // One event for the room, none for each membership.
    EXPECT_EQ(m_events->texts(), QStringList{"RoomCreatedEngineEvent[m_roomId=10]"});
}

TEST_F(RoomEngineTest, CreatePrivateRoom)
{
    for (qint64 userId : {1, 2, 3}) {
        addUser(userId);
    }
    // Users 1 and 2 already share public room 10, so a lookup that counted any shared room would
    // wrongly find that room.
    addRoom(10, RoomType::Public, {1, 2});

    // Sharing a public room is no private room.
    rooms()->createPrivateRoom(1, 2);
    // The arguments are swapped on purpose: the lookup does not depend on argument order.
    const Room room = rooms()->findPrivateRoom(2, 1);
    ASSERT_FALSE(room.isNull());
    EXPECT_EQ(room.roomType(), RoomType::Private);
    EXPECT_TRUE(room.roomName().isEmpty());
    EXPECT_GT(room.createdUtcMillis(), 0);
    // The two times are equal, as both come from the same moment of creation.
    EXPECT_EQ(room.createdUtcMillis(), room.lastModifiedUtcMillis());
    EXPECT_TRUE(isMember(1, room.roomId()));
    EXPECT_TRUE(isMember(2, room.roomId()));
    EXPECT_EQ(m_events->texts(), QStringList{QStringLiteral("RoomCreatedEngineEvent[m_roomId=%1]").arg(room.roomId())});

    struct Case
    {
        qint64 userId1;
        qint64 userId2;
        QString logged;
    };
    // Duplicates are refused in either argument order. A missing second user is caught by
    // createPrivateRoom itself, with a different message from the missing-first-user case.
    const QList<Case> cases{
        {1, 2, "Private room already exists"},
        {2, 1, "Private room already exists"},
        {1, 7, "\"User not found by user-id=7\""},
        // The first user is checked by createRoom, after an id was drawn.
        {7, 3, "Wrong UserToRoomRelation: user not found by userId: 7"},
    };
    for (const Case &c : cases) {
        LogCapture log;
        m_events->clear();
        rooms()->createPrivateRoom(c.userId1, c.userId2);
        // A client asks for these rooms: a refusal is no fault of the server.
        EXPECT_TRUE(log.contains(QtWarningMsg, c.logged)) << c.logged.toStdString();
        EXPECT_TRUE(m_events->texts().isEmpty());
    }
    EXPECT_EQ(rooms()->selectAllRooms().size(), 2);
    // The refused room of users 7 and 3 used up its id.
    EXPECT_EQ(rooms()->nextRoomId(), room.roomId() + 2);
}

TEST_F(RoomEngineTest, FindPrivateRoom)
{
    for (qint64 userId : {1, 2, 3}) {
        addUser(userId);
    }
    addRoom(20, RoomType::Private, {1, 2});
    addRoom(21, RoomType::Private, {2, 3});

    EXPECT_EQ(rooms()->findPrivateRoom(1, 2).roomId(), 20);
    EXPECT_EQ(rooms()->findPrivateRoom(3, 2).roomId(), 21);
    EXPECT_TRUE(rooms()->findPrivateRoom(1, 3).isNull());
    // A user paired with himself finds no room.
    EXPECT_TRUE(rooms()->findPrivateRoom(1, 1).isNull());

    // A shared membership whose room is missing ends the search.
    addMembershipsWithoutRoom(19, {1, 2});
    LogCapture log;
    // Room 20 still holds users 1 and 2, yet the result is null: the orphaned room 19 is met first
    // and stops the search.
    EXPECT_TRUE(rooms()->findPrivateRoom(1, 2).isNull());
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Foreign key violation. Must never happen."));
    EXPECT_FALSE(rooms()->isUserInRoom(1, 19));
    EXPECT_TRUE(rooms()->isUserInRoom(1, 20));
}

TEST_F(RoomEngineTest, RoomLookupsByUser)
{
    addUser(1);
    addRoom(10, RoomType::Public, {1});
    addRoom(11, RoomType::Private, {1});
    addRoom(12, RoomType::Private, {1});
    addRoom(13, RoomType::Private, {});

    EXPECT_EQ(rooms()->selectRoomsByUserId(1).roomIds(), FlatSet<qint64>({10, 11, 12}));
    EXPECT_EQ(rooms()->selectRoomsByUserIdAndRoomType(1, RoomType::Private).roomIds(), FlatSet<qint64>({11, 12}));
    EXPECT_EQ(rooms()->roomIdsByUserIdAndRoomType(1, RoomType::Public), FlatSet<qint64>({10}));
    // Unknown id 99 is skipped, while room 13 is returned although it has no members.
    EXPECT_EQ(rooms()->selectRoomsByRoomIds(FlatSet<qint64>({12, 13, 99})).roomIds(), FlatSet<qint64>({12, 13}));
    EXPECT_FALSE(rooms()->isUserInRoom(1, 13));
}

TEST_F(RoomEngineTest, UpdateRoom)
{
    addRoom(10, RoomType::Public, {});
    // The timestamps 5 and 6 are taken as given; 6 is read back below as the last-modified time.
    Room changed(10, RoomType::Public, QStringLiteral("Renamed"), RoomProperties(), 5, 6);
    rooms()->updateRoom(changed);
    EXPECT_EQ(rooms()->findRoomByRoomId(10).roomName(), "Renamed");
    EXPECT_EQ(rooms()->findRoomByRoomId(10).lastModifiedUtcMillis(), 6);
    EXPECT_EQ(m_events->texts(), QStringList{"RoomUpdatedEngineEvent[m_roomId=10]"});

    LogCapture log;
    m_events->clear();
    // An update of a missing room only warns; it does not insert the room.
    rooms()->updateRoom(publicRoom(11));
    EXPECT_TRUE(log.contains(QtWarningMsg, "\"Room not found by roomId=11.\""));
    EXPECT_TRUE(rooms()->findRoomByRoomId(11).isNull());
    EXPECT_TRUE(m_events->texts().isEmpty());
}

// Room 10: members 1, 2, 3; message 100 of user 1 with reply 101 of user 2,
// message 102 of user 3; attachments 500 (on 100) and 501 (on 101), each
// with an upload and a download task. Room 11 is a bystander.
class RoomDeletionTest : public RoomEngineTest
{
protected:
    void SetUp() override
    {
        RoomEngineTest::SetUp();
        for (qint64 userId : {1, 2, 3}) {
            addUser(userId);
        }
        addRoom(10, RoomType::Public, {1, 2, 3});
        addRoom(11, RoomType::Public, {1});
        addMessage(100, 1, 10, 0, 1000);
        // Parent 100 makes 101 a reply in the discussion of 100; the times 1000, 1100 and 2000
        // decide which messages the clear-history ranges below contain.
        addMessage(101, 2, 10, 100, 1100);
        addMessage(102, 3, 10, 0, 2000);
        addMessage(110, 1, 11, 0, 1000);
        addAttachmentWithTasks(500, 100, 10);
        addAttachmentWithTasks(501, 101, 10);
        addAttachmentWithTasks(510, 110, 11);
    }

    // Checks every row of room 10, so a partial cascade that removed any of them shows up.
    void expectRoom10Intact()
    {
        EXPECT_FALSE(rooms()->findRoomByRoomId(10).isNull());
        for (qint64 id : {100, 101, 102}) {
            EXPECT_TRUE(hasMessage(id)) << id;
        }
        for (qint64 id : {500, 501}) {
            EXPECT_TRUE(hasAttachment(id)) << id;
            EXPECT_TRUE(hasTasks(id)) << id;
        }
        for (qint64 userId : {1, 2, 3}) {
            EXPECT_TRUE(isMember(userId, 10)) << userId;
        }
    }
};

TEST_F(RoomDeletionTest, DeleteRoomCascadesAndAnnouncesInOrder)
{
    rooms()->deleteRoom(10);

    EXPECT_TRUE(rooms()->findRoomByRoomId(10).isNull());
    for (qint64 id : {100, 101, 102}) {
        EXPECT_FALSE(hasMessage(id)) << id;
    }
    EXPECT_FALSE(hasAttachment(500));
    EXPECT_FALSE(hasTasks(501));
    EXPECT_TRUE(hasMessage(110));
    EXPECT_TRUE(hasTasks(510));
    EXPECT_TRUE(isMember(1, 11));

    // Task deletions come first, then one membership deletion per member, and the room deletion
    // last.
    EXPECT_EQ(eventNames(), QStringList({
                                "AttachmentUploadTaskDeletedEngineEvent",
                                "AttachmentUploadTaskDeletedEngineEvent",
                                "AttachmentDownloadTaskDeletedEngineEvent",
                                "AttachmentDownloadTaskDeletedEngineEvent",
                                "UserToRoomRelationDeletedEngineEvent",
                                "UserToRoomRelationDeletedEngineEvent",
                                "UserToRoomRelationDeletedEngineEvent",
                                "RoomDeletedEngineEvent",
                            }));
    // The four task events are compared by name only; mid(4) starts at the first membership event.
    const QStringList texts = m_events->texts();
    EXPECT_EQ(texts.mid(4), QStringList({
                                "UserToRoomRelationDeletedEngineEvent[m_userId=1, m_roomId=10, m_usersToNotify={1,2,3}]",
                                "UserToRoomRelationDeletedEngineEvent[m_userId=2, m_roomId=10, m_usersToNotify={1,2,3}]",
                                "UserToRoomRelationDeletedEngineEvent[m_userId=3, m_roomId=10, m_usersToNotify={1,2,3}]",
                                "RoomDeletedEngineEvent[m_roomId=10, m_deletedAttachmentIds.size()=2, "
                                "m_usersToNotify={1,2,3}]",
                            }));

    // A new engine over the same file confirms the deletion was committed, not only held in
    // memory.
    reopenEngine();
    EXPECT_TRUE(rooms()->findRoomByRoomId(10).isNull());
    EXPECT_FALSE(hasMessage(101));
}

TEST_F(RoomDeletionTest, DeleteMissingRoomIsRefused)
{
    LogCapture log;
    rooms()->deleteRoom(12);
    EXPECT_TRUE(log.contains(QtWarningMsg, "\"Room not found by roomId=12.\""));
    EXPECT_TRUE(m_events->texts().isEmpty());
}

// The last step of the cascade fails: everything before it is undone and
// nobody hears of the deletions that did not last.
TEST_F(RoomDeletionTest, FailureAtTheEndOfTheCascadeRollsEverythingBack)
{
    // Only the delete of the room row for 10 fails, so every earlier step of the cascade has
    // already run when the exception comes.
    failOn("DELETE", "ROOM", "OLD.ROOM_ID = 10");
    EXPECT_THROW(rooms()->deleteRoom(10), StorageException);
    EXPECT_TRUE(m_events->texts().isEmpty());
    expectRoom10Intact();

    reopenEngine();
    expectRoom10Intact();
}

TEST_F(RoomDeletionTest, ClearChatHistoryDeletesDiscussionsWithTheirTopLevelMessage)
{
    // The range takes 100 at 1000, so its lower bound is inclusive, and 101 at 1100. Message 102
    // at 2000 lies outside and stays, as do the memberships.
    rooms()->clearChatHistory(10, TimeRange(1000, 1500));

    EXPECT_FALSE(hasMessage(100));
    EXPECT_FALSE(hasMessage(101));
    EXPECT_TRUE(hasMessage(102));
    EXPECT_FALSE(hasAttachment(500));
    EXPECT_FALSE(hasAttachment(501));
    EXPECT_FALSE(hasTasks(500));
    EXPECT_TRUE(isMember(1, 10));
    EXPECT_EQ(eventNames(), QStringList({
                                "AttachmentUploadTaskDeletedEngineEvent",
                                "AttachmentUploadTaskDeletedEngineEvent",
                                "AttachmentDownloadTaskDeletedEngineEvent",
                                "AttachmentDownloadTaskDeletedEngineEvent",
                                "ChatHistoryClearedEngineEvent",
                            }));
    EXPECT_EQ(m_events->texts().constLast(),
              "ChatHistoryClearedEngineEvent[m_roomId=10, m_deletedAttachmentIds.size()=2, m_usersToNotify={1,2,3}]");
}

TEST_F(RoomDeletionTest, ClearChatHistoryOfAnEmptyRangeDoesNothing)
{
    // One range lies after every message and the other is zero-width; neither deletes anything or
    // sends ChatHistoryClearedEngineEvent.
    rooms()->clearChatHistory(10, TimeRange(3000, 4000));
    rooms()->clearChatHistory(10, TimeRange(1500, 1500));
    EXPECT_TRUE(m_events->texts().isEmpty());
    expectRoom10Intact();

    LogCapture log;
    rooms()->clearChatHistory(12, TimeRange(0, 5000));
    EXPECT_TRUE(log.contains(QtWarningMsg, "\"Room not found by roomId=12.\""));
}

TEST_F(RoomDeletionTest, FailedClearChatHistoryKeepsTheDiscussion)
{
    // Failing on the top-level message 100 throws, and its reply 101 and both attachments are
    // still there afterwards.
    failOn("DELETE", "TEXT_MESSAGE", "OLD.TEXT_MESSAGE_ID = 100");
    EXPECT_THROW(rooms()->clearChatHistory(10, TimeRange(0, 5000)), StorageException);
    EXPECT_TRUE(m_events->texts().isEmpty());
    expectRoom10Intact();
}

} // namespace
} // namespace engine_impl_test
