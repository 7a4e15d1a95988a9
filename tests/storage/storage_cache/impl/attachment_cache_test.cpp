/*
 * Tests the attachment cache in front of SQLite. The fixture writes rows through bare(), which the
 * cache never sees. Each test then reads or writes through attachments() and checks two things:
 * calls(), the number of operations that reached SQLite, and the cache's own members, reached
 * through attachmentCache() and hash(). The cases cover the bounded least-recently-used set of
 * records by id, the per-text-message id sets, and the per-room last-modified maps and summary
 * checksums. They also cover how single writes and bulk deletes change those members, and that a
 * thrown write leaves them as they were.
 */
#include "cache_test_fixture.h"

#include "storage/storage_cache/impl/attachment_cache.h"

#include "log_capture.h"

namespace storage_cache_test {
namespace {

class AttachmentCacheTest : public StorageCacheTest
{
protected:
    // The base SetUp runs first because it opens the cache. The user, the two rooms and messages
    // 10 and 11 (room 1) and 20 (room 2) exist in SQLite before any attachment refers to them.
    void SetUp() override
    {
        StorageCacheTest::SetUp();
        addUser(1);
        addRoom(1);
        addRoom(2);
        addTextMessage(10, 1, 1);
        addTextMessage(11, 1, 1);
        addTextMessage(20, 1, 2);
    }

    AttachmentDao *attachments() { return m_cache->attachmentDao(); }
    storage_cache_impl::AttachmentCache *attachmentCache()
    {
        // The downcast holds only because the storage cache's attachmentDao() is an
        // AttachmentCache. It gives the tests the members that the DAO interface lacks.
        return static_cast<storage_cache_impl::AttachmentCache *>(attachments());
    }
    const storage_cache_impl::AttachmentHash &hash() { return attachmentCache()->attachmentHash(); }
    void addAttachment(qint64 attachmentId, qint64 textMessageId, qint64 roomId)
    {
        // Goes past the cache and its counters, so a test starts with rows in SQLite that the
        // cache has never held.
        bare()->attachmentDao()->insertAttachment(makeAttachment(attachmentId, textMessageId, roomId));
    }
};

TEST_F(AttachmentCacheTest, TheLeastRecentlyUsedRecordIsEvictedPastTheBound)
{
    const qint64 bound = storage_cache_impl::AttachmentHash::MaxSize;
    // The eviction trace below relies on this exact bound.
    ASSERT_EQ(bound, 1024);
    // Inserts 1025 rows, one more than the cache can hold.
    for (qint64 id = 1; id <= bound + 1; ++id)
        addAttachment(id, 10, 1);

    for (qint64 id = 1; id <= bound; ++id)
        ASSERT_EQ(attachments()->findAttachmentByAttachmentId(id).attachmentId(), id);
    // Each of the 1024 reads above missed and was loaded, so the cache is exactly full.
    EXPECT_EQ(hash().size(), bound);
    // Touching id 1 again makes id 2 the least recently used record.
    attachments()->findAttachmentByAttachmentId(1);
    // Reading id 1025 is the 1025th SQLite call, and adding it pushes out id 2, not id 1.
    attachments()->findAttachmentByAttachmentId(bound + 1);

    EXPECT_EQ(hash().size(), bound);
    EXPECT_TRUE(hash().contains(1));
    EXPECT_FALSE(hash().contains(2));
    EXPECT_TRUE(hash().contains(3));
    EXPECT_TRUE(hash().contains(bound + 1));
    EXPECT_EQ(calls("findAttachmentByAttachmentId"), bound + 1);

    // A held record costs no SQLite lookup; the evicted one is loaded again.
    attachments()->findAttachmentByAttachmentId(1);
    EXPECT_EQ(calls("findAttachmentByAttachmentId"), bound + 1);
    attachments()->findAttachmentByAttachmentId(2);
    EXPECT_EQ(calls("findAttachmentByAttachmentId"), bound + 2);
}

// Ids 3 and 7 exist; id 5 does not.
TEST_F(AttachmentCacheTest, MissingAttachmentsAreNotRememberedAndAreLeftOutOfSets)
{
    addAttachment(3, 10, 1);
    addAttachment(7, 11, 1);

    EXPECT_TRUE(attachments()->findAttachmentByAttachmentId(5).isNull());
    EXPECT_TRUE(attachments()->findAttachmentByAttachmentId(5).isNull());
    // Both reads of the missing id 5 reach SQLite, so a null result is not kept.
    EXPECT_EQ(calls("findAttachmentByAttachmentId"), 2);

    // The set is built without SQLite's selectAttachmentsByAttachmentIds. Id 5 is dropped from the
    // result and not stored.
    const AttachmentSet found = attachments()->selectAttachmentsByAttachmentIds({7, 5, 3});
    EXPECT_EQ(found.attachmentIds(), FlatSet<qint64>({3, 7}));
    EXPECT_EQ(calls("selectAttachmentsByAttachmentIds"), 0);
    EXPECT_FALSE(hash().contains(5));
}

TEST_F(AttachmentCacheTest, ATextMessagesAttachmentsAreReadFromSQLiteOnce)
{
    addAttachment(1, 10, 1);
    addAttachment(2, 10, 1);

    // Unlike a missing id, the empty set of message 11 is kept: two reads of each message cost two
    // SQLite calls in total.
    EXPECT_TRUE(attachments()->selectAttachmentsByTextMessageId(11).isEmpty());
    EXPECT_TRUE(attachments()->selectAttachmentsByTextMessageId(11).isEmpty());
    EXPECT_EQ(attachments()->selectAttachmentsByTextMessageId(10).attachmentIds(), FlatSet<qint64>({1, 2}));
    EXPECT_EQ(attachments()->selectAttachmentsByTextMessageId(10).attachmentIds(), FlatSet<qint64>({1, 2}));
    // Records that came with message 10's set answer a lookup by id without a SQLite call.
    EXPECT_EQ(attachments()->findAttachmentByAttachmentId(2).textMessageId(), 10);

    EXPECT_EQ(calls("selectAttachmentsByTextMessageId"), 2);
    EXPECT_EQ(calls("findAttachmentByAttachmentId"), 0);
}

TEST_F(AttachmentCacheTest, InsertingForAHeldTextMessageMakesTheNextReadAskSQLite)
{
    addAttachment(1, 10, 1);
    attachments()->selectAttachmentsByTextMessageId(10);

    // An insert under a held message drops that message's set instead of adding to it, so the next
    // read reloads it (second call).
    attachments()->insertAttachment(makeAttachment(2, 10, 1));

    EXPECT_FALSE(hash().containsTextMessage(10));
    EXPECT_EQ(attachments()->selectAttachmentsByTextMessageId(10).attachmentIds(), FlatSet<qint64>({1, 2}));
    EXPECT_EQ(calls("selectAttachmentsByTextMessageId"), 2);
}

TEST_F(AttachmentCacheTest, UpdatingAnUnknownIdLogsAndWritesNothing)
{
    LogCapture logs;
    // Id 99 is not in SQLite, so the cache logs a critical message and never forwards the update.
    attachments()->updateAttachment(makeAttachment(99, 10, 1));

    EXPECT_TRUE(logs.contains(QtCriticalMsg, QStringLiteral("Attachment not found by attachmentId 99")));
    EXPECT_EQ(calls("updateAttachment"), 0);
    EXPECT_TRUE(bare()->attachmentDao()->findAttachmentByAttachmentId(99).isNull());
}

TEST_F(AttachmentCacheTest, DeletingAnUnknownIdDoesNothingSilently)
{
    LogCapture logs;
    // Unlike an unknown update, an unknown delete reaches no DAO call and logs nothing.
    attachments()->deleteAttachmentByAttachmentId(99);

    EXPECT_EQ(calls("deleteAttachmentByAttachmentId"), 0);
    EXPECT_TRUE(logs.messages().isEmpty());
}

TEST_F(AttachmentCacheTest, AnUpdateThatMovesAnAttachmentIsFollowedEverywhere)
{
    addAttachment(1, 10, 1);
    addAttachment(2, 20, 2);
    // Loads both message sets and both rooms' maps and checksums, so the update below has every
    // member to adjust.
    attachments()->selectAttachmentsByTextMessageId(10);
    attachments()->selectAttachmentsByTextMessageId(20);
    attachments()->attachmentIdToLastModifiedMap(1);
    attachments()->attachmentIdToLastModifiedMap(2);
    attachments()->attachmentSummaryChecksum(1, 50);
    attachments()->attachmentSummaryChecksum(2, 50);
    // Clears the counters so the checks below count only what follows the update.
    log().reset();

    // Moves attachment 1 from message 10 in room 1 to message 20 in room 2, with a new
    // modification time and file name.
    attachments()->updateAttachment(makeAttachment(1, 20, 2, 9000, QStringLiteral("moved.txt")));

    // The sets of the old and the new message and the record itself are all dropped, so the next
    // reads see the moved row.
    EXPECT_FALSE(hash().containsTextMessage(10));
    EXPECT_FALSE(hash().containsTextMessage(20));
    EXPECT_FALSE(hash().contains(1));
    EXPECT_EQ(attachments()->selectAttachmentsByTextMessageId(20).attachmentIds(), FlatSet<qint64>({1, 2}));
    EXPECT_EQ(attachments()->findAttachmentByAttachmentId(1).fileName(), QStringLiteral("moved.txt"));

    // The maps follow in memory; the checksums of both rooms are computed
    // again and agree with SQLite.
    for (const qint64 roomId : {1, 2}) {
        SCOPED_TRACE(roomId);
        EXPECT_EQ(attachments()->attachmentIdToLastModifiedMap(roomId),
                  bare()->attachmentDao()->attachmentIdToLastModifiedMap(roomId));
        EXPECT_EQ(attachments()->attachmentSummaryChecksum(roomId, 50),
                  bare()->attachmentDao()->attachmentSummaryChecksum(roomId, 50));
    }
    // No map or checksum call reached SQLite after the update: both rooms' maps were changed in
    // memory and the checksums recomputed from them.
    EXPECT_EQ(calls("attachmentIdToLastModifiedMap"), 0);
    EXPECT_EQ(calls("attachmentSummaryChecksum"), 0);
}

TEST_F(AttachmentCacheTest, SingleWritesKeepMapsAndChecksumsEqualToSQLite)
{
    addAttachment(1, 10, 1);
    addAttachment(2, 11, 1);
    // Computing the checksum loads room 1's map, the single map load counted at the end. The next
    // line is then answered from memory.
    const QByteArray before = attachments()->attachmentSummaryChecksum(1, 1);
    attachments()->attachmentIdToLastModifiedMap(1);

    attachments()->insertAttachment(makeAttachment(3, 10, 1));
    attachments()->updateAttachment(makeAttachment(2, 11, 1, 7777));
    attachments()->deleteAttachmentByAttachmentId(1);

    EXPECT_EQ(attachments()->attachmentIdToLastModifiedMap(1),
              bare()->attachmentDao()->attachmentIdToLastModifiedMap(1));
    // The held map also answers range queries. After the writes it holds ids 2 and 3, and the
    // range 2..2 picks only id 2.
    EXPECT_EQ(attachments()->attachmentIdToLastModifiedMap(1, EntityIdRange(2, 2)).keys(), QList<qint64>({2}));
    const QByteArray after = attachments()->attachmentSummaryChecksum(1, 1);
    // The insert, the update to 7777 and the delete all changed room 1, so its checksum must
    // change and still match SQLite's.
    EXPECT_NE(after, before);
    EXPECT_EQ(after, bare()->attachmentDao()->attachmentSummaryChecksum(1, 1));
    EXPECT_EQ(calls("attachmentIdToLastModifiedMap"), 1);
    EXPECT_EQ(calls("attachmentIdToLastModifiedMapRange"), 0);
}

TEST_F(AttachmentCacheTest, BulkDeletesClearEverythingFirst)
{
    addAttachment(1, 10, 1);
    addAttachment(2, 20, 2);

    using BulkDelete = void (*)(AttachmentDao *);
    // Each bulk delete is tried on a freshly filled cache. User 42 owns nothing, yet its delete
    // still clears everything.
    const BulkDelete bulkDeletes[] = {
        [](AttachmentDao *dao) { dao->deleteAttachmentsByRoomId(2); },
        [](AttachmentDao *dao) { dao->deleteAttachmentsByTextMessageId(20); },
        [](AttachmentDao *dao) { dao->deleteAttachmentsByUserId(42); },
    };
    for (const BulkDelete bulkDelete : bulkDeletes) {
        // Refills the record, message set and room 1 checksum before each delete, since the
        // previous iteration cleared them.
        attachments()->findAttachmentByAttachmentId(1);
        attachments()->selectAttachmentsByTextMessageId(10);
        attachments()->attachmentSummaryChecksum(1, 50);
        const int checksumLoads = calls("attachmentIdToLastModifiedMap");

        bulkDelete(attachments());

        // Room 1's members are cleared too, even though no bulk delete touches room 1.
        EXPECT_EQ(hash().size(), 0);
        EXPECT_FALSE(hash().containsTextMessage(10));
        EXPECT_EQ(attachmentCache()->attachmentIdToLastModifiedCache().size(), 0);
        EXPECT_EQ(attachmentCache()->attachmentSummaryChecksumCache().size(), 0);
        // The checksum of an untouched room is computed afresh.
        EXPECT_EQ(attachments()->attachmentSummaryChecksum(1, 50),
                  bare()->attachmentDao()->attachmentSummaryChecksum(1, 50));
        // Room 1's map is cleared with everything else, so recomputing its checksum costs exactly
        // one map load.
        EXPECT_EQ(calls("attachmentIdToLastModifiedMap"), checksumLoads + 1);
    }
    // The room 2 delete in the first iteration removed attachment 2 from SQLite.
    EXPECT_TRUE(bare()->attachmentDao()->findAttachmentByAttachmentId(2).isNull());
}

TEST_F(AttachmentCacheTest, AFailedWriteLeavesTheMembersUntouched)
{
    addAttachment(1, 10, 1);
    attachments()->findAttachmentByAttachmentId(1);
    attachments()->attachmentSummaryChecksum(1, 50);

    // The next delete throws StorageException instead of reaching SQLite.
    log().failNext(QStringLiteral("deleteAttachmentByAttachmentId"));
    EXPECT_THROW(attachments()->deleteAttachmentByAttachmentId(1), StorageException);

    // The record and checksum are still held, so the members change only after a write succeeds.
    EXPECT_TRUE(hash().contains(1));
    EXPECT_EQ(attachmentCache()->attachmentSummaryChecksumCache().size(), 1);
}

TEST_F(AttachmentCacheTest, PassThroughReadsAndToString)
{
    addAttachment(1, 10, 1);
    EXPECT_EQ(attachments()->attachmentCount(), 1);
    EXPECT_EQ(attachments()->attachmentIdsByUserId(1), FlatSet<qint64>({1}));
    EXPECT_GT(attachments()->nextAttachmentId(), 0);
    // Each of these reads is forwarded to SQLite exactly once.
    EXPECT_EQ(calls("attachmentCount") + calls("attachmentIdsByUserId") + calls("nextAttachmentId"), 3);

    attachments()->selectAttachmentsByTextMessageId(10);
    attachments()->attachmentSummaryChecksum(1, 50);
    // One record, loaded with message 10's set, one message set, one map (loaded for the checksum)
    // and one checksum.
    EXPECT_EQ(attachmentCache()->toString(),
              QStringLiteral("AttachmentCache[m_attachmentHash=AttachmentHash[m_hash.size()=1, "
                             "m_textMessageIdToAttachmentIdsMap.size()=1], m_attachmentIdToLastModifiedCache.size()=1, "
                             "m_attachmentSummaryChecksumCache.size()=1]"));
}

} // namespace
} // namespace storage_cache_test
