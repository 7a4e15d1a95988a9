/*
 * Tests SummaryChecksumCache for text messages over the fixture's counting DAO. Every answer must
 * equal the DAO's own summary checksum, and repeated lookups must not recompute. A write must drop
 * only the rooms it touches, each room may hold only a bounded number of page sizes, and the
 * content must survive a round trip through the snapshot bytes.
 */
#include "text_message_cache_fixture.h"

#include "log_capture.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "storage/storage_cache/impl/summary_checksum_cache.h"
#include "storage/storage_cache/impl/text_message_cache_traits.h"

#include <QtCore/QCryptographicHash>

namespace text_message_cache_test {
namespace {

using ChecksumCache = storage_cache_impl::SummaryChecksumCache<storage_cache_impl::TextMessageCacheTraits>;

// The owner is the counting DAO itself, so every computation shows as one
// read of the room's map.
class SummaryChecksumCacheTest : public TextMessageCacheTest
{
protected:
    void SetUp() override
    {
        TextMessageCacheTest::SetUp();
        addUsersAndRooms(1, 3);
        // Messages 1 to 5 go to room 1 and messages 6 and 7 to room 2, so room 3 stays empty.
        for (qint64 id = 1; id <= 7; ++id)
            bare()->insertTextMessage(makeMessage(id, 1, id <= 5 ? 1 : 2));
    }

    int computations() const { return dao()->count("textMessageIdToLastModifiedMap"); }
};

TEST_F(SummaryChecksumCacheTest, AnswersWhatTheDaoComputes)
{
    ChecksumCache cache(dao());
    // Zero and negative page sizes are included, and the cache must agree with the DAO on them as
    // well.
    for (const int pageSize : {-5, 0, 1, 2, 3, 50}) {
        for (const qint64 roomId : {1, 2, 3})
            EXPECT_EQ(cache.summaryChecksum(roomId, pageSize), bare()->textMessageSummaryChecksum(roomId, pageSize))
                << "room " << roomId << ", page size " << pageSize;
    }
    // Room 3 has no messages, so its checksum is the SHA-1 of an empty byte array.
    EXPECT_EQ(cache.summaryChecksum(3, 50), QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha1));
}

TEST_F(SummaryChecksumCacheTest, KeepsPageSizesSideBySideUntilAWriteInTheirRoom)
{
    ChecksumCache cache(dao());
    cache.summaryChecksum(1, 50);
    cache.summaryChecksum(1, 100);
    cache.summaryChecksum(2, 50);
    // Three distinct pairs of room and page size cost three computations, and the two repeats that
    // follow cost none.
    EXPECT_EQ(computations(), 3);
    cache.summaryChecksum(1, 50);
    cache.summaryChecksum(1, 100);
    EXPECT_EQ(computations(), 3);
    EXPECT_EQ(cache.pageSizeCount(1), 2);

    // A write in room 2 leaves room 1 alone.
    const TextMessage inserted = makeMessage(8, 1, 2);
    bare()->insertTextMessage(inserted);
    // Each bare write is followed by the matching notification, because the cache learns of
    // changes only through these calls.
    cache.onEntityInserted(inserted);
    EXPECT_EQ(cache.pageSizeCount(1), 2);
    EXPECT_EQ(cache.pageSizeCount(2), 0);
    EXPECT_EQ(cache.summaryChecksum(2, 50), bare()->textMessageSummaryChecksum(2, 50));

    // A move from room 1 to room 2 drops both rooms.
    cache.summaryChecksum(2, 50);
    const TextMessage moved = makeMessage(3, 1, 2);
    bare()->updateTextMessage(moved);
    // The new message comes first and the old one second, so the old room 1 and the new room 2 are
    // both invalidated.
    cache.onEntityUpdated(moved, makeMessage(3, 1, 1));
    EXPECT_EQ(cache.size(), 0);

    dao()->resetCounts();
    EXPECT_EQ(cache.summaryChecksum(1, 100), bare()->textMessageSummaryChecksum(1, 100));
    EXPECT_EQ(cache.summaryChecksum(2, 50), bare()->textMessageSummaryChecksum(2, 50));
    // Only the two lookups made after the reset reach the DAO.
    EXPECT_EQ(computations(), 2);

    bare()->deleteTextMessageByTextMessageId(1);
    cache.onEntityDeleted(makeMessage(1, 1, 1));
    EXPECT_EQ(cache.summaryChecksum(1, 100), bare()->textMessageSummaryChecksum(1, 100));
}

TEST_F(SummaryChecksumCacheTest, KeepsOnlyTheMostRecentPageSizesOfARoom)
{
    ChecksumCache cache(dao());
    const int bound = int(ChecksumCache::MaxPageSizesPerRoom);
    for (int pageSize = 1; pageSize <= 1000; ++pageSize)
        cache.summaryChecksum(1, pageSize);
    // After 1000 different page sizes for one room, exactly MaxPageSizesPerRoom of them are held.
    EXPECT_EQ(cache.pageSizeCount(1), bound);

    // The newest page sizes are held; an old one is computed again.
    dao()->resetCounts();
    EXPECT_EQ(cache.summaryChecksum(1, 1000), bare()->textMessageSummaryChecksum(1, 1000));
    EXPECT_EQ(computations(), 0);
    // Page size 1 was evicted long ago, so it costs one computation, and storing it again evicts
    // another, which keeps the count at the bound.
    EXPECT_EQ(cache.summaryChecksum(1, 1), bare()->textMessageSummaryChecksum(1, 1));
    EXPECT_EQ(computations(), 1);
    EXPECT_EQ(cache.pageSizeCount(1), bound);
}

TEST_F(SummaryChecksumCacheTest, SnapshotRoundTrips)
{
    ChecksumCache empty(dao());
    // An empty cache snapshots to no bytes, and reading no bytes succeeds and empties readBack.
    EXPECT_TRUE(empty.toByteArray().isEmpty());
    ChecksumCache readBack(dao());
    readBack.summaryChecksum(1, 50);
    ASSERT_TRUE(readBack.fromByteArray(QByteArray()));
    EXPECT_EQ(readBack.size(), 0);

    ChecksumCache filled(dao());
    filled.summaryChecksum(1, 50);
    filled.summaryChecksum(1, 100);
    filled.summaryChecksum(3, 7);
    ASSERT_TRUE(readBack.fromByteArray(filled.toByteArray()));
    dao()->resetCounts();
    EXPECT_EQ(readBack.summaryChecksum(1, 50), bare()->textMessageSummaryChecksum(1, 50));
    EXPECT_EQ(readBack.summaryChecksum(1, 100), bare()->textMessageSummaryChecksum(1, 100));
    EXPECT_EQ(readBack.summaryChecksum(3, 7), bare()->textMessageSummaryChecksum(3, 7));
    // All three restored entries answer without any computation.
    EXPECT_EQ(computations(), 0);
}

TEST_F(SummaryChecksumCacheTest, ARefusedSnapshotLeavesTheContent)
{
    ChecksumCache cache(dao());
    cache.summaryChecksum(1, 50);
    ArgList args;
    args.appendByteArray("room id expected");
    args.appendByteArray("x");
    LogCapture log;
    // The first element is a byte array where a room id is expected, so the read fails at index 0
    // and the held entry for room 1 survives.
    EXPECT_FALSE(cache.fromByteArray(args.toByteArray()));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Cannot read qint64 by index 0")));
    EXPECT_EQ(cache.pageSizeCount(1), 1);
}

} // namespace
} // namespace text_message_cache_test
