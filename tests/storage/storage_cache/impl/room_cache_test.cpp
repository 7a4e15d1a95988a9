/*
 * Tests the room cache, which loads the whole room table with one selectAllRooms on first use and
 * then answers finds and lists from memory while passing every write through to storage. calls()
 * counts the operations that reached the storage under the cache, and bare() reads SQLite directly
 * to show the writes landed there too. roomCache() casts the DAO handed out by the storage cache
 * to reach its load state and toString.
 */
#include "cache_test_fixture.h"

#include "storage/storage_cache/impl/room_cache.h"

namespace storage_cache_test {
namespace {

class RoomCacheTest : public StorageCacheTest
{
protected:
    RoomDao *rooms() { return m_cache->roomDao(); }
    // The static_cast holds only because the storage cache hands out a RoomCache as its room DAO.
    storage_cache_impl::RoomCache *roomCache() { return static_cast<storage_cache_impl::RoomCache *>(rooms()); }
};

TEST_F(RoomCacheTest, LoadsTheTableOnceAndFollowsWrites)
{
    addRoom(1);
    addRoom(2);

    EXPECT_EQ(rooms()->findRoomByRoomId(2).roomName(), QStringLiteral("room2"));
    EXPECT_TRUE(rooms()->findRoomByRoomId(9).isNull());
    rooms()->insertOrReplaceRoom(makeRoom(2, QStringLiteral("renamed")));
    rooms()->insertOrReplaceRoom(makeRoom(3));
    rooms()->deleteRoomByRoomId(1);
    // Deleting a room that does not exist still reaches storage, which is why two deletes are
    // counted.
    rooms()->deleteRoomByRoomId(42);

    EXPECT_EQ(rooms()->selectAllRooms().roomIds(), FlatSet<qint64>({2, 3}));
    EXPECT_EQ(rooms()->findRoomByRoomId(2).roomName(), QStringLiteral("renamed"));
    EXPECT_EQ(calls("selectAllRooms"), 1);
    // Finds never reach storage: they are all answered from the loaded table.
    EXPECT_EQ(calls("findRoomByRoomId"), 0);
    EXPECT_EQ(calls("deleteRoomByRoomId"), 2);
    EXPECT_EQ(bare()->roomDao()->selectAllRooms().roomIds(), FlatSet<qint64>({2, 3}));
}

TEST_F(RoomCacheTest, FirstOperationIsAnInsertAndTheNewRoomIsHeldOnce)
{
    // An insert as the first operation loads the table first, so the new room is held once, not
    // twice.
    rooms()->insertOrReplaceRoom(makeRoom(5));

    EXPECT_EQ(calls("selectAllRooms"), 1);
    EXPECT_EQ(rooms()->selectAllRooms().size(), 1);
}

TEST_F(RoomCacheTest, FailuresLeaveMemoryAsItWasAndAFailedLoadInstallsNothing)
{
    addRoom(1);
    log().failNext(QStringLiteral("selectAllRooms"));
    // The failed load throws and leaves the cache unloaded, so the next read tries the load again.
    EXPECT_THROW(rooms()->findRoomByRoomId(1), StorageException);
    EXPECT_FALSE(roomCache()->isLoaded());

    log().failNext(QStringLiteral("insertOrReplaceRoom"));
    EXPECT_THROW(rooms()->insertOrReplaceRoom(makeRoom(1, QStringLiteral("lost"))), StorageException);
    // The failed insert did not change memory: the name read back is still the old one.
    EXPECT_EQ(rooms()->findRoomByRoomId(1).roomName(), QStringLiteral("room1"));
}

TEST_F(RoomCacheTest, ToStringShowsTheSizeOnlyWhenLoaded)
{
    EXPECT_EQ(roomCache()->toString(), QStringLiteral("RoomCache[]"));
    addRoom(1);
    rooms()->selectAllRooms();
    // The size shows only once the table is loaded; clear() unloads it again.
    EXPECT_EQ(roomCache()->toString(), QStringLiteral("RoomCache[m_roomSetPtr->size()=1]"));
    m_cache->clear();
    EXPECT_EQ(roomCache()->toString(), QStringLiteral("RoomCache[]"));
}

} // namespace
} // namespace storage_cache_test
