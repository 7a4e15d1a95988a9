/*
 * Tests the broadcast recipients record. Its blob is an ArgList of four elements: the user id
 * list, the all-users flag, the room id list and the all-rooms flag, in that order. A round trip
 * keeps list order and duplicates. The null record writes an empty blob, and an empty blob reads
 * back as null without logging. Every other blob that fails to read gives null and exactly one
 * critical log line naming the failed read.
 */
#include "persistent_data_entities/broadcast/text_message_broadcast_recipients.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include "log_capture.h"

#include <gtest/gtest.h>

TEST(TextMessageBroadcastRecipients, BlobRoundTripKeepsListOrder)
{
    LogCapture log;
    // The duplicate 9 and the unsorted order show that lists are stored as given, not normalised.
    const TextMessageBroadcastRecipients recipients({9, 3, 9}, false, {20}, true);
    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(recipients.toByteArray(), &args));
    // The ArgList text form confirms the type and position of each element in the blob.
    EXPECT_EQ(args.toString(),
              QStringLiteral("ArgList[Int64List(3)[9, 3, 9], Bool:false, Int64List(1)[20], Bool:true]"));

    const TextMessageBroadcastRecipients back = TextMessageBroadcastRecipients::fromByteArray(recipients.toByteArray());
    EXPECT_FALSE(back.isNull());
    EXPECT_EQ(back.userIdsToSendTo(), (QList<qint64>{9, 3, 9}));
    EXPECT_FALSE(back.isSendToAllUsers());
    EXPECT_EQ(back.roomIdsToSendTo(), QList<qint64>{20});
    EXPECT_TRUE(back.isSendToAllRooms());

    EXPECT_EQ(recipients.toString(), QStringLiteral("TextMessageBroadcastRecipients[m_userIdsToSendTo={9,3,9}, "
                                                    "m_isSendToAllUsers=false, m_roomIdsToSendTo={20}, "
                                                    "m_isSendToAllRooms=true]"));
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(TextMessageBroadcastRecipients, NullRecordAndBrokenBlobs)
{
    {
        LogCapture log;
        EXPECT_TRUE(TextMessageBroadcastRecipients().toByteArray().isEmpty());
        EXPECT_TRUE(TextMessageBroadcastRecipients::fromByteArray(QByteArray()).isNull());
        EXPECT_EQ(TextMessageBroadcastRecipients().toString(), QStringLiteral("TextMessageBroadcastRecipients[Null]"));
        EXPECT_TRUE(log.messages().isEmpty());
    }
    // The second element is an Int8 where a bool is expected, while the other three elements are
    // valid. The read fails at index 1.
    ArgList secondWrong;
    secondWrong.appendInt64List({1});
    secondWrong.appendInt8(1);
    secondWrong.appendInt64List({});
    secondWrong.appendBool(false);
    // Only three elements, so reading the final bool at index 3 fails.
    ArgList short3;
    short3.appendInt64List({1});
    short3.appendBool(true);
    short3.appendInt64List({});
    // Each case pairs a blob with text that its single critical log line must contain.
    const QList<QPair<QByteArray, QString>> cases{
        {secondWrong.toByteArray(), QStringLiteral("Cannot read bool by index 1")},
        {short3.toByteArray(), QStringLiteral("Cannot read bool by index 3")},
        {QByteArray("\x12\xFF\xFF\xFF\x7F", 5), QStringLiteral("Cannot create ArgList from QByteArray")},
    };
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_TRUE(TextMessageBroadcastRecipients::fromByteArray(c.first).isNull());
        // One failure gives exactly one log line, not one per layer.
        EXPECT_EQ(log.entries().size(), 1);
        EXPECT_TRUE(log.contains(QtCriticalMsg, c.second)) << c.second.toStdString();
    }
}
