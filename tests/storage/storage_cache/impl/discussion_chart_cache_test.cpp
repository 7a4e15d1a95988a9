/*
 * Tests DiscussionChartCache on its own over the counting text message DAO. The cache holds one
 * discussion chart per room, loaded by discussionChartByRoomId on first use. Held charts are
 * compared with SQLite's through chartKey, and loads are counted. Writes made through the
 * fixture's insert, update and remove helpers must keep held charts equal to SQLite and must load
 * no room that is not held. The file also checks that the snapshot round trips and that a refused
 * snapshot leaves the cache unchanged.
 */
#include "text_message_cache_fixture.h"

#include "log_capture.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "storage/storage_cache/impl/discussion_chart_cache.h"

#include <memory>

namespace text_message_cache_test {
namespace {

using storage_cache_impl::DiscussionChartCache;

// Room 1: top-level 5 and 7, discussion message 6 under 5. Room 2: top-level 8.
class DiscussionChartCacheTest : public MemberCacheTest<DiscussionChartCache>
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because the cache is built over its dao(). Messages are
        // written through bare() so no chart is loaded yet.
        TextMessageCacheTest::SetUp();
        m_cache = std::make_unique<DiscussionChartCache>(dao());
        addUsersAndRooms(1, 3);
        bare()->insertTextMessage(makeMessage(5, 1, 1));
        bare()->insertTextMessage(makeMessage(6, 1, 1, 5));
        bare()->insertTextMessage(makeMessage(7, 1, 1));
        bare()->insertTextMessage(makeMessage(8, 1, 2));
    }

    // The held charts equal SQLite's, without a load.
    void expectHeldRoomsMatchSqlite()
    {
        // Comparing through m_cache must not load anything, so the load count is checked to be
        // unchanged at the end.
        const int loadsBefore = loads();
        for (const qint64 roomId : {1, 2, 3}) {
            // Only held rooms are compared, because reading an unheld room through the cache would
            // load it.
            if (m_cache->isRoomLoaded(roomId)) {
                EXPECT_EQ(chartKey(m_cache->discussionChartByRoomId(roomId)), chartKey(bare()->discussionChartByRoomId(roomId)))
                    << "room " << roomId;
            }
        }
        EXPECT_EQ(loads(), loadsBefore);
    }

    int loads() const { return dao()->count("discussionChartByRoomId"); }
};

TEST_F(DiscussionChartCacheTest, LoadsARoomOnceAndFollowsWritesInMemory)
{
    EXPECT_EQ(chartKey(m_cache->discussionChartByRoomId(1)), chartKey(bare()->discussionChartByRoomId(1)));
    EXPECT_EQ(chartKey(m_cache->discussionChartByRoomId(1)), chartKey(bare()->discussionChartByRoomId(1)));
    // The second read of room 1 is answered from memory.
    EXPECT_EQ(loads(), 1);

    insert(makeMessage(9, 1, 1, 7));
    // Message 9 joins under 7 in the held chart without a reload.
    EXPECT_EQ(m_cache->discussionChartByRoomId(1).childTextMessageIds(7), FlatSet<qint64>{9});
    EXPECT_EQ(loads(), 1);
    expectHeldRoomsMatchSqlite();

    // Rooms not held are not loaded by writes.
    insert(makeMessage(10, 1, 2));
    insert(makeMessage(11, 1, 3));
    EXPECT_FALSE(m_cache->isRoomLoaded(2));
    EXPECT_FALSE(m_cache->isRoomLoaded(3));
    EXPECT_EQ(loads(), 1);
}

// Rooms 1 and 2 are loaded once each. The moves, across parents and between rooms, and the removes
// all follow in memory, so the total stays 2.
TEST_F(DiscussionChartCacheTest, MovesBetweenParentsAndRoomsAreFollowedInBothPlaces)
{
    m_cache->discussionChartByRoomId(1);
    m_cache->discussionChartByRoomId(2);

    update(makeMessage(6, 1, 1, 7));
    const DiscussionChart chart = m_cache->discussionChartByRoomId(1);
    EXPECT_FALSE(chart.hasChildren(5));
    EXPECT_EQ(chart.childTextMessageIds(7), FlatSet<qint64>{6});
    expectHeldRoomsMatchSqlite();

    // Message 6 leaves room 1 for room 2, under message 8, so both held charts change.
    update(makeMessage(6, 1, 2, 8));
    expectHeldRoomsMatchSqlite();
    update(makeMessage(7, 1, 2));
    expectHeldRoomsMatchSqlite();

    remove(6);
    remove(8);
    expectHeldRoomsMatchSqlite();
    EXPECT_EQ(loads(), 2);
}

TEST_F(DiscussionChartCacheTest, SnapshotRoundTrips)
{
    // An empty cache serializes to an empty array, and an empty array is accepted as an empty
    // cache.
    EXPECT_TRUE(m_cache->toByteArray().isEmpty());
    DiscussionChartCache readBack(dao());
    ASSERT_TRUE(readBack.fromByteArray(QByteArray()));
    EXPECT_EQ(readBack.size(), 0);

    m_cache->discussionChartByRoomId(1);
    // Room 3 has no messages, yet its empty chart is held and saved in the snapshot.
    m_cache->discussionChartByRoomId(3);
    ASSERT_TRUE(readBack.fromByteArray(m_cache->toByteArray()));
    // Resetting counts leaves only readBack's reads; zero loads means both charts came from the
    // snapshot.
    dao()->resetCounts();
    EXPECT_EQ(chartKey(readBack.discussionChartByRoomId(1)), chartKey(bare()->discussionChartByRoomId(1)));
    EXPECT_EQ(chartKey(readBack.discussionChartByRoomId(3)), chartKey(bare()->discussionChartByRoomId(3)));
    EXPECT_EQ(loads(), 0);
}

TEST_F(DiscussionChartCacheTest, ARefusedSnapshotLeavesTheCacheAsItWas)
{
    m_cache->discussionChartByRoomId(1);
    const QByteArray before = m_cache->toByteArray();
    const QByteArray chartOfRoom2 = bare()->discussionChartByRoomId(2).toByteArray();

    // Four malformed entries: an empty chart for room 2, room 2's chart short by one byte, room
    // 2's chart filed under room 3, and a room id with no chart.
    ArgList emptyChart;
    emptyChart.appendInt64(2);
    emptyChart.appendByteArray(QByteArray());
    ArgList damagedChart;
    damagedChart.appendInt64(2);
    damagedChart.appendByteArray(chartOfRoom2.left(chartOfRoom2.size() - 1));
    ArgList chartUnderAnotherRoom;
    chartUnderAnotherRoom.appendInt64(3);
    chartUnderAnotherRoom.appendByteArray(chartOfRoom2);
    ArgList missingChart;
    missingChart.appendInt64(2);

    for (const ArgList *args : {&emptyChart, &damagedChart, &chartUnderAnotherRoom, &missingChart}) {
        LogCapture log;
        EXPECT_FALSE(m_cache->fromByteArray(args->toByteArray()));
        // The serialized cache is byte-equal to the one taken before, so a refused snapshot
        // changes nothing.
        EXPECT_EQ(m_cache->toByteArray(), before);
    }
}

} // namespace
} // namespace text_message_cache_test
