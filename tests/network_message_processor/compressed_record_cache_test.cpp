// The cache of compressed records that windows asked again are written from:
// a piece is handed out only for the very bytes it was made from, and the
// cache keeps no more than its bound.

#include "client_server_protocol/core/message_args_compression.h"
#include "network_message_processor/impl/compressed_record_cache.h"

#include <QtCore/QRandomGenerator>

#include <gtest/gtest.h>

namespace compressed_record_cache_test {

using network_message_processor_impl::CompressedRecordCache;
using network_message_processor_impl::FrameFittedAnswer;
using network_message_processor_impl::SegmentedCompression;

QByteArray text(qsizetype length, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(length, Qt::Uninitialized);
    for (char &byte : bytes) {
        byte = char('a' + random.bounded(16));
    }
    return bytes;
}

// The piece's bytes as a reader inflates them.
QByteArray inflated(const SegmentedCompression::Piece &piece)
{
    SegmentedCompression form;
    form.begin(piece.plainSize);
    form.append(piece);
    QByteArray plain;
    EXPECT_TRUE(client_server_protocol::MessageArgsCompression::uncompress(form.finish(), &plain));
    return plain;
}

TEST(CompressedRecordCache, APieceIsHandedOutOnlyForTheBytesItWasMadeFrom)
{
    CompressedRecordCache cache(64 * 1024 * 1024);
    SegmentedCompression compressor;
    const QByteArray original = text(300 * 1000, 1);
    QByteArray changed = original;
    // Same size, one byte different: a change that no revision shows.
    changed[150 * 1000] = 'z';
    struct Step
    {
        const char *name;
        FrameFittedAnswer::Record record;
        qint64 hits;
        qint64 misses;
    };
    const std::vector<Step> steps{
        {"first asked", {0, 7, original}, 0, 1},
        // A copy of the bytes in a buffer of its own, as every read makes.
        {"asked again", {0, 7, QByteArray(original.constData(), original.size())}, 1, 1},
        {"changed", {0, 7, changed}, 1, 2},
        {"changed, asked again", {0, 7, changed}, 2, 2},
        {"same bytes in another list", {1, 7, changed}, 2, 3},
        {"same bytes under another id", {0, 8, changed}, 2, 4},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const SegmentedCompression::Piece piece = cache.piece(step.record, &compressor);
        EXPECT_EQ(piece.plainSize, step.record.bytes.size());
        EXPECT_EQ(inflated(piece), step.record.bytes);
        EXPECT_EQ(cache.hitCount(), step.hits);
        EXPECT_EQ(cache.missCount(), step.misses);
    }
    // The changed record replaced its old piece: three records of the changed bytes are kept.
    EXPECT_EQ(cache.byteCount(), 3 * (changed.size() + compressor.compress(changed).deflated.size()));
}

TEST(CompressedRecordCache, TheLeastRecentlyUsedPiecesGoAtTheBound)
{
    const QByteArray a = text(100 * 1000, 1);
    const QByteArray b = text(100 * 1000, 2);
    const QByteArray c = text(100 * 1000, 3);
    SegmentedCompression compressor;
    // Room for two records and their pieces, not three.
    CompressedRecordCache cache(2 * (100 * 1000 + 80 * 1000));
    cache.piece({0, 1, a}, &compressor);
    cache.piece({0, 2, b}, &compressor);
    cache.piece({0, 1, a}, &compressor);
    ASSERT_EQ(cache.hitCount(), 1);
    // b is the least recently used: c takes its place.
    cache.piece({0, 3, c}, &compressor);
    EXPECT_LE(cache.byteCount(), 2 * (100 * 1000 + 80 * 1000));
    cache.piece({0, 1, a}, &compressor);
    cache.piece({0, 3, c}, &compressor);
    EXPECT_EQ(cache.hitCount(), 3);
    cache.piece({0, 2, b}, &compressor);
    EXPECT_EQ(cache.hitCount(), 3);

    // A record larger than the whole bound is compressed but not kept.
    CompressedRecordCache small(1000);
    const SegmentedCompression::Piece piece = small.piece({0, 1, a}, &compressor);
    EXPECT_EQ(inflated(piece), a);
    EXPECT_EQ(small.byteCount(), 0);
    small.piece({0, 1, a}, &compressor);
    EXPECT_EQ(small.hitCount(), 0);
}

} // namespace compressed_record_cache_test
