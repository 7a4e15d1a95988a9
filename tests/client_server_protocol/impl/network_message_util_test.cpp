/*
 * Tests the NetworkMessageUtil codecs for keyed maps, last-modified and presence maps,
 * user-to-room relations, entity pages and charts, each traced from value to bytes and back. The
 * id-to-bytes map and the relation, page and chart records are typed ArgList element lists,
 * checked through elementTypes. The last-modified and presence maps are bare fixed-size records
 * with no type tags. The tests pin what each reader does with duplicate keys, empty bytes, short
 * tails, unknown status bytes and null records.
 */
#include "client_server_protocol/impl/network_message_util.h"

#include "codec_test_records.h"
#include "log_capture.h"

#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/byte_array_util.h"

#include <gtest/gtest.h>

#include <limits>

namespace network_message_util_test {

using client_server_protocol_impl::NetworkMessageUtil;
using namespace codec_test_records;

// Expected 16-byte last-modified record: the 8-byte id, then the 8-byte time. It is built with
// ByteArrayUtil's own Int64 writer, so it matches the codec's byte order whatever that is.
QByteArray lastModifiedRecord(qint64 id, qint64 utcMillis)
{
    QByteArray bytes;
    ByteArrayUtil::appendInt64(&bytes, id);
    ByteArrayUtil::appendInt64(&bytes, utcMillis);
    return bytes;
}

// Expected 9-byte presence record: an 8-byte user id followed by a single status byte.
QByteArray presenceRecord(qint64 userId, qint8 status)
{
    QByteArray bytes;
    ByteArrayUtil::appendInt64(&bytes, userId);
    ByteArrayUtil::appendInt8(&bytes, status);
    return bytes;
}

TEST(NetworkMessageUtil, IdToBytesMapRoundTrip)
{
    // The map holds a negative key, an empty value and a 300-byte value, so the round trip covers
    // sign, emptiness and a long blob.
    const QMap<qint64, QByteArray> map{{-4, QByteArray("minus")}, {1, QByteArray()}, {9, QByteArray(300, 'z')}};
    const QByteArray bytes = NetworkMessageUtil::toByteArray(map);
    // Each entry becomes two typed elements, key then value, in QMap's ascending key order (-4, 1,
    // 9).
    EXPECT_EQ(elementTypes(bytes).join(QLatin1Char(',')).toStdString(),
              "Int64,ByteArray,Int64,ByteArray,Int64,ByteArray");
    QMap<qint64, QByteArray> read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(bytes, &read));
    EXPECT_EQ(read, map);
    // The ArgList path must give the same map as the byte path.
    ASSERT_TRUE(NetworkMessageUtil::fromArgs(NetworkMessageUtil::toArgs(map), &read));
    EXPECT_EQ(read, map);

    // A repeated key keeps the later value; empty bytes are the empty map.
    ArgList args;
    // Built by hand because a QMap can never hold key 3 twice; the reader inserts pair by pair, so
    // the later value replaces the earlier one.
    args.appendInt64(3);
    args.appendByteArray(QByteArray("first"));
    args.appendInt64(3);
    args.appendByteArray(QByteArray("second"));
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(args.toByteArray(), &read));
    EXPECT_EQ(read, (QMap<qint64, QByteArray>{{3, QByteArray("second")}}));
    // An empty map writes no bytes at all, not even a header, and empty bytes read back as success
    // with an empty map.
    EXPECT_TRUE(NetworkMessageUtil::toByteArray(QMap<qint64, QByteArray>()).isEmpty());
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isEmpty());
}

TEST(NetworkMessageUtil, LastModifiedMapIsRaw16ByteRecords)
{
    // Inserted out of order and at both ends of the qint64 range. The expected bytes below are
    // sorted by id (min, 2, max), which shows the writer walks the map in key order.
    EntityIdToLastModifiedMap map;
    map.insert(2, 200);
    map.insert(std::numeric_limits<qint64>::min(), -1);
    map.insert(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max());
    const QByteArray bytes = NetworkMessageUtil::toByteArray(map);
    // Plain concatenation of 16-byte records: 3 entries give 48 bytes, with no type tags or count.
    EXPECT_EQ(bytes, lastModifiedRecord(std::numeric_limits<qint64>::min(), -1) + lastModifiedRecord(2, 200)
                             + lastModifiedRecord(std::numeric_limits<qint64>::max(),
                                                  std::numeric_limits<qint64>::max()));
    QMap<qint64, qint64> read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(bytes, &read));
    // Compares through the QMap<qint64, qint64> view of the entity map, since the reader fills a
    // plain QMap.
    const QMap<qint64, qint64> &plainMap = map;
    EXPECT_EQ(read, plainMap);

    EXPECT_TRUE(NetworkMessageUtil::toByteArray(QMap<qint64, qint64>()).isEmpty());
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isEmpty());

    // Of two records with one id, the one nearer the start is kept.
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(lastModifiedRecord(5, 1) + lastModifiedRecord(5, 2), &read));
    EXPECT_EQ(read, (QMap<qint64, qint64>{{5, 1}}));
}

TEST(NetworkMessageUtil, PresenceMapIsRaw9ByteRecords)
{
    const QMap<qint64, PresenceStatus> map{{1, PresenceStatus::Available},
                                           {-2, PresenceStatus::BusyMeeting},
                                           {300, PresenceStatus::Undefined}};
    const QByteArray bytes = NetworkMessageUtil::toByteArray(map);
    // The expected bytes put the records in ascending user id (-2, 1, 300). They also show
    // BusyMeeting written as 7, Available as 2 and Undefined as 0.
    EXPECT_EQ(bytes, presenceRecord(-2, 7) + presenceRecord(1, 2) + presenceRecord(300, 0));
    QMap<qint64, PresenceStatus> read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(bytes, &read));
    EXPECT_EQ(read, map);

    EXPECT_TRUE(NetworkMessageUtil::toByteArray(QMap<qint64, PresenceStatus>()).isEmpty());
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isEmpty());
}

TEST(NetworkMessageUtil, PresenceMapReadingNeverFails)
{
    // Collects Qt log output for this scope, so the critical message about the unknown status can
    // be checked.
    LogCapture log;
    QMap<qint64, PresenceStatus> read;
    // 20 bytes: two whole records, two stray bytes. Status 4 is no value.
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(presenceRecord(8, 4) + presenceRecord(9, 3) + QByteArray("\x01\x02", 2),
                                                  &read));
    // Status 4 keeps its record as Undefined and only logs. The two stray bytes fall short of a
    // 9-byte record and are dropped, yet the read still succeeds.
    EXPECT_EQ(read, (QMap<qint64, PresenceStatus>{{8, PresenceStatus::Undefined}, {9, PresenceStatus::Away}}));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected intValue:")));

    // A repeated user id keeps the later record; a negative status byte is
    // an unknown value too.
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(presenceRecord(8, 2) + presenceRecord(8, 6) + presenceRecord(1, -1),
                                                  &read));
    EXPECT_EQ(read, (QMap<qint64, PresenceStatus>{{1, PresenceStatus::Undefined}, {8, PresenceStatus::Sleeping}}));

    // Eight bytes are less than one record, so the map is empty and the read still succeeds.
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(QByteArray(8, '\x01'), &read));
    EXPECT_TRUE(read.isEmpty());
}

TEST(NetworkMessageUtil, RelationsAndPagesRoundTrip)
{
    const UserToRoomRelation relation = sampleRelation(7, 11);
    // A relation is the user id, a second Int64 id and the properties blob.
    EXPECT_EQ(elementTypes(NetworkMessageUtil::toByteArray(relation)).join(QLatin1Char(',')).toStdString(),
              "Int64,Int64,ByteArray");
    UserToRoomRelation readRelation;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(NetworkMessageUtil::toByteArray(relation), &readRelation));
    EXPECT_EQ(fieldsOf(readRelation).toStdString(), fieldsOf(relation).toStdString());
    EXPECT_FALSE(readRelation.isNull());

    // A null relation is written with what it holds and reads as not null.
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(NetworkMessageUtil::toByteArray(UserToRoomRelation()), &readRelation));
    EXPECT_FALSE(readRelation.isNull());
    EXPECT_EQ(readRelation.userId(), 0);

    // The list keeps a repeated relation and its position; the round trip compares every entry in
    // order, including both copies of (9, 1).
    const QList<UserToRoomRelation> relations{sampleRelation(9, 1), sampleRelation(2, 5, false), sampleRelation(9, 1)};
    QList<UserToRoomRelation> readRelations;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(NetworkMessageUtil::toByteArray(relations), &readRelations));
    EXPECT_EQ(fieldsOfList(readRelations).toStdString(), fieldsOfList(relations).toStdString());

    const EntityPage page(10, 19, QByteArray(20, '\x11'));
    EXPECT_EQ(elementTypes(NetworkMessageUtil::toByteArray(page)).join(QLatin1Char(',')).toStdString(),
              "Int64,Int64,ByteArray");
    // Covers a page whose two ids are equal and whose data is empty, next to a one-byte page.
    const EntityPageList pages(QList<EntityPage>{page, EntityPage(20, 20, QByteArray()), EntityPage(1, 2, "x")});
    EntityPageList readPages;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(NetworkMessageUtil::toByteArray(pages), &readPages));
    EXPECT_EQ(fieldsOfList(readPages.pages()).toStdString(), fieldsOfList(pages.pages()).toStdString());

    // Empty relation and page lists write empty bytes, and empty bytes read back as empty lists.
    EXPECT_TRUE(NetworkMessageUtil::toByteArray(QList<UserToRoomRelation>()).isEmpty());
    EXPECT_TRUE(NetworkMessageUtil::toByteArray(EntityPageList()).isEmpty());
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(QByteArray(), &readRelations));
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(QByteArray(), &readPages));
    EXPECT_TRUE(readRelations.isEmpty());
    EXPECT_TRUE(readPages.pages().isEmpty());
}

TEST(NetworkMessageUtil, ChartRoundTrip)
{
    const UsersToRoomsChart chart = sampleChart();
    const QByteArray bytes = NetworkMessageUtil::toByteArray(chart);
    // A chart is one Int64 followed by three blobs.
    EXPECT_EQ(elementTypes(bytes).join(QLatin1Char(',')).toStdString(), "Int64,ByteArray,ByteArray,ByteArray");
    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(bytes, &args));
    QByteArray userPairs;
    // Element 1 is exactly the raw 16-byte-record form of the user last-modified pairs, so the
    // chart nests that format unchanged.
    ASSERT_TRUE(args.getByteArray(1, &userPairs));
    EXPECT_EQ(userPairs, NetworkMessageUtil::toByteArray(chart.userIdToLastModifiedPairs()));

    UsersToRoomsChart read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(bytes, &read));
    EXPECT_EQ(fieldsOf(read).toStdString(), fieldsOf(chart).toStdString());

    // The null chart is written with what it holds and reads as not null.
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(NetworkMessageUtil::toByteArray(UsersToRoomsChart()), &read));
    EXPECT_FALSE(read.isNull());
    EXPECT_TRUE(read.userToRoomRelations().isEmpty());
}

TEST(NetworkMessageUtil, ChartKeepsARepeatedRelationOnce)
{
    // A hand-built chart: id 7, two empty blobs, then a relation list in which user 7 with second
    // id 11 appears twice, the second time with the last argument false.
    ArgList args;
    args.appendInt64(7);
    args.appendByteArray(QByteArray());
    args.appendByteArray(QByteArray());
    args.appendByteArray(NetworkMessageUtil::toByteArray(
            QList<UserToRoomRelation>{sampleRelation(7, 11), sampleRelation(3, 11), sampleRelation(7, 11, false)}));
    UsersToRoomsChart read;
    ASSERT_TRUE(NetworkMessageUtil::fromByteArray(args.toByteArray(), &read));
    // Two relations remain, sorted by user id so user 3 comes first. Of the two (7, 11) relations
    // the first is kept, the one built without false, whose properties say moderator.
    ASSERT_EQ(read.userToRoomRelations().size(), 2);
    EXPECT_EQ(read.userToRoomRelations().relations().at(0).userId(), 3);
    EXPECT_TRUE(read.userToRoomRelations().relations().at(1).properties().isModerator());
}

} // namespace network_message_util_test
