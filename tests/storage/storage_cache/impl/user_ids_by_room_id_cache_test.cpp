/*
 * Tests the per-room cache of message authors. It loads a room's author ids through the counting
 * DAO the first time the room is read, and then answers from memory. The insert, update and delete
 * events then either change the set in place or drop the room so that the next read reloads it.
 * Each test writes to the bare SQLite DAO first and then calls the matching event, so a reload
 * triggered by the event already sees the write.
 */
#include "text_message_cache_fixture.h"

#include "storage/storage_cache/impl/user_ids_by_room_id_cache.h"

namespace text_message_cache_test {
namespace {

using storage_cache_impl::UserIdsByRoomIdCache;

// Every test starts with three users, two rooms and two messages in room 1, by authors 2 and 1,
// while room 2 is empty.
class UserIdsByRoomIdCacheTest : public TextMessageCacheTest
{
protected:
    void SetUp() override
    {
        TextMessageCacheTest::SetUp();
        addUsersAndRooms(3, 2);
        bare()->insertTextMessage(makeMessage(1, 2, 1));
        bare()->insertTextMessage(makeMessage(2, 1, 1));
    }

    // Counts the cache's room loads, which reach the counting DAO under this operation name.
    int loads() const { return dao()->count("selectUserIdsWhoCreatedTextMessagesInRoom"); }
};

TEST_F(UserIdsByRoomIdCacheTest, LoadsARoomOnce)
{
    // The cache is built over the counting DAO, so the first read of each room is a load and a
    // repeat read is answered from memory.
    UserIdsByRoomIdCache cache(dao());
    EXPECT_EQ(cache.selectUserIdsWhoCreatedTextMessagesInRoom(1), (FlatSet<qint64>{1, 2}));
    EXPECT_EQ(cache.selectUserIdsWhoCreatedTextMessagesInRoom(1), (FlatSet<qint64>{1, 2}));
    // An empty room is remembered as loaded too, so its repeat read adds no load and the total
    // stays at 2.
    EXPECT_EQ(cache.selectUserIdsWhoCreatedTextMessagesInRoom(2), FlatSet<qint64>());
    EXPECT_EQ(cache.selectUserIdsWhoCreatedTextMessagesInRoom(2), FlatSet<qint64>());
    EXPECT_EQ(loads(), 2);
}

TEST_F(UserIdsByRoomIdCacheTest, AnInsertLoadsItsRoomAndAddsTheAuthor)
{
    UserIdsByRoomIdCache cache(dao());
    const TextMessage inserted = makeMessage(3, 3, 2);
    bare()->insertTextMessage(inserted);
    // An insert into room 2, which is not loaded, loads that room. Because the message is already
    // stored, the load returns {3} and the read that follows costs nothing.
    cache.onTextMessageInserted(inserted);
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(cache.selectUserIdsWhoCreatedTextMessagesInRoom(2), (FlatSet<qint64>{3}));

    // In a loaded room the author is added in memory.
    cache.selectUserIdsWhoCreatedTextMessagesInRoom(1);
    // Author 3 posting in room 1 after room 1 was loaded only extends the set in memory: the count
    // goes from 1 to 2 through the read just above, and stays 2 afterwards.
    const TextMessage another = makeMessage(4, 3, 1);
    bare()->insertTextMessage(another);
    cache.onTextMessageInserted(another);
    EXPECT_EQ(loads(), 2);
    EXPECT_EQ(cache.selectUserIdsWhoCreatedTextMessagesInRoom(1), (FlatSet<qint64>{1, 2, 3}));
    EXPECT_EQ(loads(), 2);
}

TEST_F(UserIdsByRoomIdCacheTest, ADeleteDropsItsRoomAndATextEditKeepsIt)
{
    UserIdsByRoomIdCache cache(dao());
    cache.selectUserIdsWhoCreatedTextMessagesInRoom(1);

    TextMessage edited = makeMessage(2, 1, 1);
    edited.setText(QStringLiteral("edited"));
    bare()->updateTextMessage(edited);
    // The old and new versions differ only in text, so the author set cannot change and the room
    // stays loaded.
    cache.onTextMessageUpdated(edited, makeMessage(2, 1, 1));
    EXPECT_TRUE(cache.isRoomLoaded(1));

    bare()->deleteTextMessageByTextMessageId(2);
    // A delete cannot tell whether the author has other messages in the room, so the room is
    // dropped. The reload finds only message 1 by author 2, giving {2} and a second load.
    cache.onTextMessageDeleted(edited);
    EXPECT_FALSE(cache.isRoomLoaded(1));
    EXPECT_EQ(cache.selectUserIdsWhoCreatedTextMessagesInRoom(1), (FlatSet<qint64>{2}));
    EXPECT_EQ(loads(), 2);
}

TEST_F(UserIdsByRoomIdCacheTest, AMoveToAnotherRoomIsFollowedInBoth)
{
    UserIdsByRoomIdCache cache(dao());
    cache.selectUserIdsWhoCreatedTextMessagesInRoom(1);
    cache.selectUserIdsWhoCreatedTextMessagesInRoom(2);
    const TextMessage moved = makeMessage(1, 2, 2);
    bare()->updateTextMessage(moved);
    // Moving message 1 (author 2) from room 1 to room 2 must leave both loaded rooms equal to
    // SQLite: room 1 keeps only author 1 and room 2 gains author 2.
    cache.onTextMessageUpdated(moved, makeMessage(1, 2, 1));
    EXPECT_EQ(cache.selectUserIdsWhoCreatedTextMessagesInRoom(1), bare()->selectUserIdsWhoCreatedTextMessagesInRoom(1));
    EXPECT_EQ(cache.selectUserIdsWhoCreatedTextMessagesInRoom(2), bare()->selectUserIdsWhoCreatedTextMessagesInRoom(2));
}

} // namespace
} // namespace text_message_cache_test
