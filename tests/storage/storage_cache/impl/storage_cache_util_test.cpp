/*
 * Checks how StorageCacheUtil writes and reads page-size-to-checksum and room-to-checksums hashes:
 * the exact byte layout, round trips, repeated keys, mistyped pairs and truncated input. Expected
 * bytes are built by hand, or with ArgList for malformed input, so the layout is pinned
 * independently of the writer.
 */
#include "storage/storage_cache/impl/storage_cache_util.h"

#include "log_capture.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QtEndian>

#include <gtest/gtest.h>

namespace {

using storage_cache_impl::StorageCacheUtil;

// Gives the eight little-endian bytes of value; for example, 50 becomes 0x32 followed by seven
// zero bytes.
QByteArray int64Bytes(qint64 value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray int32Bytes(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

TEST(StorageCacheUtilTest, WritesTheDocumentedLayout)
{
    const QByteArray checksum(20, '\xab');
    // Each pair is a one-byte prefix, the eight-byte key, another one-byte prefix, a four-byte
    // length and the value, so flat has 1 + 8 + 1 + 4 + 20 = 34 bytes.
    const QByteArray flat = QByteArray(1, '\x08') + int64Bytes(50) + QByteArray(1, '\x18') + int32Bytes(20) + checksum;
    EXPECT_EQ(StorageCacheUtil::toByteArray(StorageCacheUtil::PageSizeToChecksumHash{{50, checksum}}), flat);

    // A room's value is its own serialized inner hash, so the 34 bytes of flat follow room id 7
    // with a length of 34.
    const QByteArray nested =
        QByteArray(1, '\x08') + int64Bytes(7) + QByteArray(1, '\x18') + int32Bytes(flat.size()) + flat;
    EXPECT_EQ(StorageCacheUtil::toByteArray(StorageCacheUtil::RoomIdToChecksumsHash{{7, {{50, checksum}}}}), nested);
}

TEST(StorageCacheUtilTest, RoundTripsFilledAndEmptyHashes)
{
    const StorageCacheUtil::RoomIdToChecksumsHash filled{
        {1, {{50, QByteArray(20, 'a')}, {100, QByteArray(20, 'b')}}},
        {-3, {{1, QByteArray(20, 'c')}}},
        {9, {}},
    };
    const StorageCacheUtil::RoomIdToChecksumsHash empty;
    EXPECT_TRUE(StorageCacheUtil::toByteArray(empty).isEmpty());

    for (const auto &hash : {filled, empty}) {
        // readBack starts with an entry that neither input has, so equality proves the read
        // replaces the target rather than merging into it.
        StorageCacheUtil::RoomIdToChecksumsHash readBack{{42, {}}};
        ASSERT_TRUE(StorageCacheUtil::fromByteArray(StorageCacheUtil::toByteArray(hash), &readBack));
        EXPECT_EQ(readBack, hash);
    }
}

TEST(StorageCacheUtilTest, AcceptsAnyChecksumLengthAndLetsALaterKeyWin)
{
    // Key 50 appears twice and neither checksum is 20 bytes long; the later, empty checksum must
    // be the one kept.
    ArgList args;
    args.appendInt64(50);
    args.appendByteArray("short");
    args.appendInt64(50);
    args.appendByteArray("");
    StorageCacheUtil::PageSizeToChecksumHash hash;
    ASSERT_TRUE(StorageCacheUtil::fromByteArray(args.toByteArray(), &hash));
    EXPECT_EQ(hash, (StorageCacheUtil::PageSizeToChecksumHash{{50, QByteArray()}}));
}

TEST(StorageCacheUtilTest, RefusesAPairOfTheWrongTypesAndKeepsTheTarget)
{
    const StorageCacheUtil::RoomIdToChecksumsHash before{{1, {{50, QByteArray(20, 'a')}}}};

    ArgList roomIdIsByteArray;
    roomIdIsByteArray.appendByteArray("x");
    roomIdIsByteArray.appendByteArray("y");

    ArgList innerIsBad;
    innerIsBad.appendInt64(1);
    ArgList innerPageSizeIsByteArray;
    innerPageSizeIsByteArray.appendByteArray("x");
    innerPageSizeIsByteArray.appendByteArray("y");
    innerIsBad.appendByteArray(innerPageSizeIsByteArray.toByteArray());

    ArgList missingChecksum;
    missingChecksum.appendInt64(1);

    // Each payload breaks at a different depth: a byte array where the room id belongs, a bad
    // inner hash inside a valid room, and a room id with no value; each must fail, log critically
    // and leave target untouched.
    for (const ArgList *args : {&roomIdIsByteArray, &innerIsBad, &missingChecksum}) {
        LogCapture log;
        StorageCacheUtil::RoomIdToChecksumsHash target = before;
        EXPECT_FALSE(StorageCacheUtil::fromByteArray(args->toByteArray(), &target));
        EXPECT_EQ(target, before);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Cannot read "))) << log.messages().join('|').toStdString();
    }
}

TEST(StorageCacheUtilTest, ReadsBytesThatAreNoElementListAsAnEmptyHash)
{
    const QByteArray whole = StorageCacheUtil::toByteArray(
        StorageCacheUtil::RoomIdToChecksumsHash{{1, {{50, QByteArray(20, 'a')}}}});
    StorageCacheUtil::RoomIdToChecksumsHash target{{5, {}}};
    // Without its last three bytes, the blob no longer parses as an element list; this still
    // succeeds and clears the target, unlike the mistyped pairs above.
    ASSERT_TRUE(StorageCacheUtil::fromByteArray(whole.left(whole.size() - 3), &target));
    EXPECT_TRUE(target.isEmpty());
}

} // namespace
