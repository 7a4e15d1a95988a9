/*
 * Tests LocalDataItem, which holds an id, a data type and a byte payload, and the encoding of
 * text-message read timestamps into that payload. The payload is an ArgList of two int64 lists,
 * ids then times. Setting the timestamps switches the data type and keeps the id. Reading them
 * back checks the type and the shape of the lists; on any mismatch it logs one critical message
 * and returns an empty map. LogCapture collects Qt messages, so each test can assert what was or
 * was not logged.
 */
#include "persistent_data_entities/local_data/local_data_item.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include "log_capture.h"

#include <gtest/gtest.h>

namespace {

// Writes the two lists directly, unequal lengths and repeated ids included, to make payloads the
// setter would never produce.
LocalDataItem readTimestampsItem(const QList<qint64> &ids, const QList<qint64> &times)
{
    ArgList args;
    args.appendInt64List(ids);
    args.appendInt64List(times);
    return LocalDataItem(1, LocalDataItemDataType::TextMessagesReadTimestamps, args.toByteArray());
}

} // namespace

TEST(LocalDataItemDataType, MembersNamesAndFallbacks)
{
    LogCapture log;
    EXPECT_EQ(LocalDataItemDataType::fromInt(0).name(), QStringLiteral("Undefined"));
    EXPECT_EQ(LocalDataItemDataType::fromInt(1).name(), QStringLiteral("TextMessagesReadTimestamps"));
    EXPECT_EQ(LocalDataItemDataType::fromInt(2).name(), QStringLiteral("StorageCache"));
    // Converting and naming the members logs nothing.
    EXPECT_TRUE(log.messages().isEmpty());

    // 3 is not a member, so fromInt falls back to Undefined and logs a critical line with the
    // number.
    EXPECT_EQ(LocalDataItemDataType::fromInt(3), LocalDataItemDataType::Undefined);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected value: 3")));
    // A raw 200 built directly still names itself as its number, and logs under a different prefix
    // than fromInt.
    EXPECT_EQ(LocalDataItemDataType(quint8(200)).name(), QStringLiteral("200"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: 200")));
}

TEST(LocalDataItem, NullAndValueItems)
{
    const LocalDataItem null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.localDataItemId(), 0);
    EXPECT_EQ(null.dataType(), LocalDataItemDataType::Undefined);
    EXPECT_TRUE(null.data().isEmpty());

    const LocalDataItem item(42, LocalDataItemDataType::StorageCache, "snapshot");
    EXPECT_FALSE(item.isNull());
    EXPECT_EQ(item.localDataItemId(), 42);
    EXPECT_EQ(item.dataType(), LocalDataItemDataType::StorageCache);
    EXPECT_EQ(item.data(), QByteArray("snapshot"));
    // For types other than read timestamps, toString shows only the type name, not the payload.
    EXPECT_EQ(item.toString(), QStringLiteral("LocalDataItem[m_dataType.name()=StorageCache]"));
}

TEST(LocalDataItem, ReadTimestampsRoundTripAndKeepIdAndNullFlag)
{
    LogCapture log;
    const QMap<qint64, qint64> map{{7, 700}, {5, 500}, {9, -1}};
    LocalDataItem item(3, LocalDataItemDataType::StorageCache, "old");
    // Replaces the StorageCache type and payload while keeping id 3.
    item.setDataAsTextMessagesReadTimestamps(map);
    EXPECT_EQ(item.dataType(), LocalDataItemDataType::TextMessagesReadTimestamps);
    EXPECT_EQ(item.localDataItemId(), 3);
    EXPECT_FALSE(item.isNull());
    EXPECT_EQ(item.dataAsTextMessagesReadTimestamps(), map);
    // Because the map iterates by id, the lists come out as ids 5, 7, 9 and times 500, 700, -1,
    // each time matched to its id.
    EXPECT_EQ(item.toString(), QStringLiteral("LocalDataItem[m_dataType.name()=TextMessagesReadTimestamps, "
                                              "textMessageIds={5,7,9}, readTimestamps={500,700,-1}]"));

    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(item.data(), &args));
    EXPECT_EQ(args.toString(), QStringLiteral("ArgList[Int64List(3)[5, 7, 9], Int64List(3)[500, 700, -1]]"));

    LocalDataItem empty;
    empty.setDataAsTextMessagesReadTimestamps({});
    // Setting data does not make a null item non-null; its payload still grows to 10 bytes, which
    // encode two empty lists.
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(empty.data().size(), 10);
    EXPECT_TRUE(empty.dataAsTextMessagesReadTimestamps().isEmpty());
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(LocalDataItem, ReadTimestampsDecodingFailures)
{
    {
        LogCapture log;
        // Any type other than TextMessagesReadTimestamps is refused before the payload is read,
        // and the log line names the wrong type.
        const LocalDataItem item(1, LocalDataItemDataType::StorageCache, QByteArray());
        EXPECT_TRUE(item.dataAsTextMessagesReadTimestamps().isEmpty());
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Wrong data type:")));
        EXPECT_TRUE(log.contains(QStringLiteral("StorageCache")));
    }
    ArgList oneList;
    oneList.appendInt64List({1});
    // Three malformed payloads: lists of lengths 3 and 2, a single byte that is no ArgList, and
    // only one list.
    const QList<LocalDataItem> broken{
        readTimestampsItem({1, 2, 3}, {10, 20}),
        LocalDataItem(1, LocalDataItemDataType::TextMessagesReadTimestamps, QByteArray("\xFF", 1)),
        LocalDataItem(1, LocalDataItemDataType::TextMessagesReadTimestamps, oneList.toByteArray()),
    };
    for (const LocalDataItem &item : broken) {
        LogCapture log;
        EXPECT_TRUE(item.dataAsTextMessagesReadTimestamps().isEmpty());
        // Each failure logs exactly one entry.
        EXPECT_EQ(log.entries().size(), 1);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Wrong args:")));
        // The debug text prints the decoding's empty result.
        log.clear();
        // toString decodes again, so it logs the same failure once more and prints empty lists.
        EXPECT_TRUE(item.toString().endsWith(QStringLiteral("textMessageIds={}, readTimestamps={}]")));
        EXPECT_EQ(log.entries().size(), 1);
    }
}

TEST(LocalDataItem, FirstPairOfARepeatedIdWins)
{
    // With id 5 given twice, the first time, 10, is kept and 20 is dropped.
    EXPECT_EQ(readTimestampsItem({5, 5}, {10, 20}).dataAsTextMessagesReadTimestamps(),
              (QMap<qint64, qint64>{{5, 10}}));
}
