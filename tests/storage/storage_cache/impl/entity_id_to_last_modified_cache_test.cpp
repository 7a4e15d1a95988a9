/*
 * Tests the per-room cache of entity id to last-modified maps over text messages, checking each
 * answer against the same query sent straight to SQLite through bare(). The fixture puts messages
 * 1 to 4 in room 1 and leaves room 2 empty. The query counters on dao() show how many reads
 * reached storage, so a test can prove that a room is loaded once and that range reads and later
 * writes are served from memory. The cache learns of writes only through onEntityInserted,
 * onEntityUpdated and onEntityDeleted, so each test writes to SQLite first and then reports the
 * same change to the cache.
 */
#include "text_message_cache_fixture.h"

#include "storage/storage_cache/impl/entity_id_to_last_modified_cache.h"
#include "storage/storage_cache/impl/text_message_cache_traits.h"

namespace text_message_cache_test {
namespace {

using LastModifiedCache = storage_cache_impl::EntityIdToLastModifiedCache<storage_cache_impl::TextMessageCacheTraits>;

class EntityIdToLastModifiedCacheTest : public TextMessageCacheTest
{
protected:
    void SetUp() override
    {
        TextMessageCacheTest::SetUp();
        // Every message below goes to room 1, the third argument of makeMessage as the moves
        // between rooms show, so room 2 stays empty.
        addUsersAndRooms(1, 2);
        for (qint64 id = 1; id <= 4; ++id)
            bare()->insertTextMessage(makeMessage(id, 1, 1));
    }
};

TEST_F(EntityIdToLastModifiedCacheTest, LoadsARoomOnceAndCutsRangesFromMemory)
{
    LastModifiedCache cache(dao());
    EXPECT_EQ(cache.entityIdToLastModifiedMap(1), bare()->textMessageIdToLastModifiedMap(1));
    EXPECT_EQ(cache.entityIdToLastModifiedMap(1, EntityIdRange(2, 3)),
              bare()->textMessageIdToLastModifiedMap(1, EntityIdRange(2, 3)));
    // A reversed range gives an empty map rather than an error or a swapped range, and a default
    // range also gives nothing.
    EXPECT_EQ(cache.entityIdToLastModifiedMap(1, EntityIdRange(3, 2)), EntityIdToLastModifiedMap());
    EXPECT_EQ(cache.entityIdToLastModifiedMap(1, EntityIdRange()), EntityIdToLastModifiedMap());
    // An empty room is held like any other.
    EXPECT_TRUE(cache.entityIdToLastModifiedMap(2).isEmpty());
    EXPECT_TRUE(cache.entityIdToLastModifiedMap(2).isEmpty());

    // One full load per room: room 2 was asked for twice but loaded once, and the range reads
    // never used the range query, so they were cut from the map already in memory.
    EXPECT_EQ(dao()->count("textMessageIdToLastModifiedMap"), 2);
    EXPECT_EQ(dao()->count("textMessageIdToLastModifiedMap(range)"), 0);
    // The size counts rooms held, and the empty room 2 counts as one.
    EXPECT_EQ(cache.size(), 2);
}

TEST_F(EntityIdToLastModifiedCacheTest, FollowsWritesInLoadedRoomsOnly)
{
    LastModifiedCache cache(dao());
    // Loading room 1 first is what makes the cache follow its writes below.
    cache.entityIdToLastModifiedMap(1);

    const TextMessage inserted = makeMessage(5, 1, 1);
    bare()->insertTextMessage(inserted);
    cache.onEntityInserted(inserted);

    const TextMessage edited = makeMessage(2, 1, 1, 0, TextMessageType::Regular, {}, 9999);
    bare()->updateTextMessage(edited);
    // The new message is passed first and the old one second, so the cache can replace id 2's
    // entry.
    cache.onEntityUpdated(edited, makeMessage(2, 1, 1));

    bare()->deleteTextMessageByTextMessageId(3);
    cache.onEntityDeleted(makeMessage(3, 1, 1));

    // Room 2 was never read: the move into it does not load it.
    const TextMessage moved = makeMessage(4, 1, 2);
    bare()->updateTextMessage(moved);
    // The old copy still says room 1, so the cache drops id 4 from room 1's map while room 2 stays
    // unloaded.
    cache.onEntityUpdated(moved, makeMessage(4, 1, 1));
    EXPECT_FALSE(cache.isRoomLoaded(2));

    dao()->resetCounts();
    EXPECT_EQ(cache.entityIdToLastModifiedMap(1), bare()->textMessageIdToLastModifiedMap(1));
    // Zero queries shows room 1's map was kept up to date in memory through the insert, edit,
    // delete and move.
    EXPECT_EQ(dao()->totalCount(), 0);
    // Room 2 loads only now, from SQLite, so it already holds message 4.
    EXPECT_EQ(cache.entityIdToLastModifiedMap(2), bare()->textMessageIdToLastModifiedMap(2));

    // With both rooms loaded, a move back shows in both.
    bare()->updateTextMessage(makeMessage(4, 1, 1));
    // The arguments are swapped here: the old copy is the one in room 2, so both loaded maps
    // change.
    cache.onEntityUpdated(makeMessage(4, 1, 1), moved);
    dao()->resetCounts();
    EXPECT_EQ(cache.entityIdToLastModifiedMap(1), bare()->textMessageIdToLastModifiedMap(1));
    EXPECT_EQ(cache.entityIdToLastModifiedMap(2), bare()->textMessageIdToLastModifiedMap(2));
    EXPECT_EQ(dao()->totalCount(), 0);
}

TEST_F(EntityIdToLastModifiedCacheTest, StoresNothingWhenTheLoadFails)
{
    LastModifiedCache cache(dao());
    dao()->failOperation("textMessageIdToLastModifiedMap");
    // The failed load throws, and the size of 0 shows no empty map was stored in its place, so the
    // next call after healing loads again.
    EXPECT_THROW(cache.entityIdToLastModifiedMap(1), StorageException);
    EXPECT_EQ(cache.size(), 0);
    dao()->healOperation("textMessageIdToLastModifiedMap");
    EXPECT_EQ(cache.entityIdToLastModifiedMap(1), bare()->textMessageIdToLastModifiedMap(1));
}

} // namespace
} // namespace text_message_cache_test
