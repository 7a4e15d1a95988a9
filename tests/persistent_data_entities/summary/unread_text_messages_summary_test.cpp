/*
 * Checks the unread-messages summary blob: an ArgList of the user id as Int64, then a room id and
 * an Int64List of message ids for each room, written in ascending room order. The reader sorts and
 * deduplicates each list and keeps the later list when a room appears twice. Any element of the
 * wrong type, or a missing list, gives the null summary and one critical log line. The null
 * summary writes empty bytes, and empty bytes read as null.
 */
#include "persistent_data_entities/summary/unread_text_messages_summary.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include "log_capture.h"

#include <gtest/gtest.h>

TEST(UnreadTextMessagesSummary, BlobListsRoomsAscendingAfterTheUser)
{
    // Rooms given as 3 then 1 are written 1 then 3.
    const UnreadTextMessagesSummary summary(7, {{3, {10, 12}}, {1, {5}}});
    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(summary.toByteArray(), &args));
    EXPECT_EQ(args.toString(),
              QStringLiteral("ArgList[Int64:7, Int64:1, Int64List(1)[5], Int64:3, Int64List(2)[10, 12]]"));

    LogCapture log;
    const UnreadTextMessagesSummary back = UnreadTextMessagesSummary::fromByteArray(summary.toByteArray());
    EXPECT_FALSE(back.isNull());
    EXPECT_EQ(back.userId(), 7);
    EXPECT_EQ(back.roomIdToUnreadTextMessageIds(), summary.roomIdToUnreadTextMessageIds());
    EXPECT_EQ(back.unreadTextMessageCount(3), 2);
    EXPECT_EQ(back.unreadTextMessageCount(1), 1);
    // A room absent from the summary counts 0.
    EXPECT_EQ(back.unreadTextMessageCount(2), 0);
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(UnreadTextMessagesSummary, ReaderSortsDeduplicatesAndKeepsTheLaterListOfARoom)
{
    ArgList args;
    args.appendInt64(4);
    args.appendInt64(8);
    args.appendInt64List({1});
    args.appendInt64(9);
    args.appendInt64List({12, 10, 12});
    // Room 8 again: its list {3, 2} replaces the earlier {1} and comes back sorted.
    args.appendInt64(8);
    args.appendInt64List({3, 2});
    const UnreadTextMessagesSummary summary = UnreadTextMessagesSummary::fromByteArray(args.toByteArray());
    EXPECT_EQ(summary.roomIdToUnreadTextMessageIds().value(9), (QList<qint64>{10, 12}));
    EXPECT_EQ(summary.roomIdToUnreadTextMessageIds().value(8), (QList<qint64>{2, 3}));

    ArgList onlyUser;
    onlyUser.appendInt64(4);
    // Only the user id: a valid summary with no rooms.
    const UnreadTextMessagesSummary empty = UnreadTextMessagesSummary::fromByteArray(onlyUser.toByteArray());
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.roomIdToUnreadTextMessageIds().isEmpty());
}

TEST(UnreadTextMessagesSummary, NullAndUnreadableBlobs)
{
    {
        LogCapture log;
        EXPECT_TRUE(UnreadTextMessagesSummary().toByteArray().isEmpty());
        EXPECT_TRUE(UnreadTextMessagesSummary::fromByteArray(QByteArray()).isNull());
        EXPECT_EQ(UnreadTextMessagesSummary().unreadTextMessageCount(1), 0);
        EXPECT_TRUE(log.messages().isEmpty());
    }
    ArgList missingList;
    missingList.appendInt64(4);
    missingList.appendInt64(8);
    ArgList wrongUser;
    // An Int32 is not accepted where a qint64 is read, so element types must match exactly.
    wrongUser.appendInt32(4);
    const QList<QPair<QByteArray, QString>> cases{
        {missingList.toByteArray(), QStringLiteral("Cannot read QList<qint64> by index 2")},
        {wrongUser.toByteArray(), QStringLiteral("Cannot read qint64 by index 0")},
        {QByteArray("\x08\x01", 2), QStringLiteral("Cannot create ArgList from QByteArray")},
    };
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_TRUE(UnreadTextMessagesSummary::fromByteArray(c.first).isNull());
        EXPECT_EQ(log.entries().size(), 1);
        EXPECT_TRUE(log.contains(QtCriticalMsg, c.second)) << c.second.toStdString();
    }
}
