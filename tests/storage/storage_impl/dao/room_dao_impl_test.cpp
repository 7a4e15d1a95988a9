/*
 * Tests the room DAO on a real storage. A room is stored and replaced as a whole by id, a missing
 * room reads as null, and the full selection comes back ascending by id. A stored type the reader
 * does not know falls back to Private with a critical log. Deletion is checked against the
 * membership constraint, and room ids come from a counter kept apart from the user counter that
 * lasts across a reopen.
 */
#include "dao_test_fixture.h"
#include "log_capture.h"
#include "storage_exception_check.h"

#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"

using namespace dao_test;

namespace {

// Adds nothing; the DAOs and helpers come from DaoTest.
class RoomDaoImplTest : public DaoTest
{
};

TEST_F(RoomDaoImplTest, StoredRoomIsFoundAndReplacedAsAWhole)
{
    RoomProperties properties;
    properties.setAutoAddNewUsersToThisRoom(true);
    properties.setCanUserSelfRemoveFromThisRoom(false);
    // The name holds a non-ASCII letter to check that text comes back unchanged; the last two
    // arguments are read back as the created and last-modified times.
    m_roomDao->insertOrReplaceRoom(Room(4, RoomType::Public, QStringLiteral("Général"), properties, 10, 20));

    Room found = m_roomDao->findRoomByRoomId(4);
    EXPECT_FALSE(found.isNull());
    EXPECT_EQ(found.roomId(), 4);
    EXPECT_EQ(found.roomType(), RoomType::Public);
    EXPECT_EQ(found.roomName(), QStringLiteral("Général"));
    EXPECT_TRUE(found.properties().autoAddNewUsersToThisRoom());
    EXPECT_FALSE(found.properties().canUserSelfRemoveFromThisRoom());
    EXPECT_EQ(found.createdUtcMillis(), 10);
    EXPECT_EQ(found.lastModifiedUtcMillis(), 20);

    // Replacing with default properties must reset the flags rather than merge them, and must
    // leave a single row.
    m_roomDao->insertOrReplaceRoom(Room(4, RoomType::Private, QStringLiteral("renamed"), RoomProperties(), 10, 30));
    found = m_roomDao->findRoomByRoomId(4);
    EXPECT_EQ(found.roomType(), RoomType::Private);
    EXPECT_EQ(found.roomName(), QStringLiteral("renamed"));
    EXPECT_FALSE(found.properties().autoAddNewUsersToThisRoom());
    EXPECT_EQ(found.lastModifiedUtcMillis(), 30);
    EXPECT_EQ(queryInt("SELECT COUNT(*) FROM ROOM"), 1);
}

TEST_F(RoomDaoImplTest, MissingRoomIsNullAndEmptyNameIsEmptyText)
{
    EXPECT_TRUE(m_roomDao->findRoomByRoomId(1).isNull());
    EXPECT_TRUE(m_roomDao->selectAllRooms().isEmpty());

    // A null QString as name must be written as empty text, not as SQL NULL.
    m_roomDao->insertOrReplaceRoom(Room(1, RoomType::Private, QString(), RoomProperties(), 0, 0));
    EXPECT_EQ(queryTypeOf("ROOM_NAME) FROM ROOM"), QStringLiteral("text"));
    const Room found = m_roomDao->findRoomByRoomId(1);
    EXPECT_FALSE(found.isNull());
    EXPECT_TRUE(found.roomName().isEmpty());
}

TEST_F(RoomDaoImplTest, AllRoomsAreAscendingById)
{
    // The rooms go in out of order, so the ascending result must come from the query.
    for (qint64 roomId : {30, 10, 20})
        addRoom(roomId);
    const RoomSet rooms = m_roomDao->selectAllRooms();
    EXPECT_EQ(rooms.roomIds().values(), (QList<qint64>{10, 20, 30}));
    // addRoom names each room after its id, as this lookup expects.
    EXPECT_EQ(rooms.find(20).roomName(), QStringLiteral("room20"));
}

TEST_F(RoomDaoImplTest, UnknownTypeReadsAsPrivateWithALog)
{
    addRoom(1);
    // A raw write of a room type that the reader has no value for.
    rawExec("UPDATE ROOM SET ROOM_TYPE = 5");
    LogCapture log;
    EXPECT_EQ(m_roomDao->findRoomByRoomId(1).roomType(), RoomType::Private);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected value:")));
}

TEST_F(RoomDaoImplTest, DeletingARoomWithMembersFailsAMissingRoomIsNoError)
{
    addUser(1);
    addRoom(1);
    addRoom(2);
    m_relationDao->insertOrReplaceUserToRoomRelation(UserToRoomRelation(1, 1, UserToRoomRelationProperties()));

    // Room 2 has no members and is deleted; room 77 does not exist, and deleting it raises
    // nothing.
    m_roomDao->deleteRoomByRoomId(2);
    m_roomDao->deleteRoomByRoomId(77);
    EXPECT_TRUE(m_roomDao->findRoomByRoomId(2).isNull());
    // Room 1 still has user 1 as a member, so the constraint rejects the delete and the room
    // stays.
    expectStorageException([&] { m_roomDao->deleteRoomByRoomId(1); },
                           QStringLiteral("storage_impl::RoomDaoImpl::deleteRoomByRoomId"), QStringLiteral("constraint failed"));
    EXPECT_FALSE(m_roomDao->findRoomByRoomId(1).isNull());
}

TEST_F(RoomDaoImplTest, RoomIdsComeFromTheirOwnCounterAndSurviveAReopen)
{
    EXPECT_EQ(m_roomDao->nextRoomId(), 1);
    EXPECT_EQ(m_roomDao->nextRoomId(), 2);
    // Ids 1 and 2 are committed before the reopen, so the counter goes on at 3, while the
    // untouched user counter still starts at 1.
    commit();
    closeStorage();
    openStorage();
    EXPECT_EQ(m_roomDao->nextRoomId(), 3);
    EXPECT_EQ(m_userDao->nextUserId(), 1);
}

} // namespace
