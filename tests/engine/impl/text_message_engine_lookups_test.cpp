/*
 * Tests the text message engine's lookups and read-timestamp writes over the fixed rooms and
 * messages seeded in SetUp. The lookups cover neighbours and last messages, discussions, messages
 * visible to a user, paging limits, meetings ordered by start, and the per-room synchronisation
 * data. Each write test checks three things: the stored read times through readTimestamp and
 * stored(), the announced changes through m_trail and eventAt, and the local data items through
 * readTimestampItems. Captured log lines show which ids were refused as warnings.
 */
#include "message_engine_fixture.h"

#include "storage/storage_interface/dao/text_message_window_budget.h"

#include "engine/local_data_item_engine.h"
#include "persistent_data_entities/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/local_data/local_data_item.h"
#include "persistent_data_entities/local_data/local_data_item_data_type.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "persistent_data_entities/text_message/date_time_duration.h"
#include "storage/storage_interface/dao/local_data_item_dao.h"

#include <gtest/gtest.h>

namespace message_engine_test {
namespace {

// The warning expected whenever the reader is not a member of the message's room.
const QString notRelatedToRoom = QStringLiteral(
    "Cannot set read timestamp because the reader is not related to the room in which the text message is "
    "located.");

// Users 1 and 2 in room 10, users 1 and 3 in room 11, user 3 in room 12.
// Room 10: 100 (user 1) with discussion 101 (user 2) and 102 (user 1),
// 103 (user 2) with discussion 104 (user 1). Room 11: 105 (user 1).
// Room 12: 106 (user 3). Nobody has read anything.
class TextMessageLookupsTest : public MessageEngineFixture
{
protected:
    void SetUp() override
    {
        MessageEngineFixture::SetUp();
        for (const qint64 userId : {1, 2, 3}) {
            addUser(userId);
        }
        addRoom(10, RoomType::Public, {1, 2});
        addRoom(11, RoomType::Public, {1, 3});
        addRoom(12, RoomType::Public, {3});
        addStoredMessage(message(100, 1, 10));
        addStoredMessage(message(101, 2, 10, 100));
        addStoredMessage(message(102, 1, 10, 100));
        addStoredMessage(message(103, 2, 10));
        addStoredMessage(message(104, 1, 10, 103));
        addStoredMessage(message(105, 1, 11));
        addStoredMessage(message(106, 3, 12));
    }

    // Keeps the order in which the set yields its messages, so comparisons also check ordering.
    static QList<qint64> idList(const TextMessageSet &textMessages)
    {
        QList<qint64> ids;
        for (const TextMessage &textMessage : textMessages) {
            ids.append(textMessage.textMessageId());
        }
        return ids;
    }

    // The read-timestamp items written so far, each as its id to time map.
    QList<QMap<qint64, qint64>> readTimestampItems()
    {
        QList<QMap<qint64, qint64>> items;
        const LocalDataItemList list = m_storage->localDataItemDao()->selectLocalDataItemsByDataType(
            LocalDataItemDataType::TextMessagesReadTimestamps, -1);
        for (const LocalDataItem &item : list) {
            items.append(item.dataAsTextMessagesReadTimestamps());
        }
        return items;
    }

    qint64 readTimestamp(qint64 textMessageId, qint64 userId)
    {
        // Gives -1 when the user has no stored read time, which keeps "never set" apart from a
        // stored 0.
        return stored(textMessageId).properties().textMessageReadTimestamps().value(userId, -1);
    }
};

TEST_F(TextMessageLookupsTest, NeighboursAndLastMessages)
{
    struct Case
    {
        qint64 textMessageId;
        qint64 previousId;
    };
    // Whatever the level; 0 for the null message.
    for (const Case &c : QList<Case>{{100, 0}, {101, 100}, {103, 102}, {104, 103}, {105, 0}, {999, 0}}) {
        EXPECT_EQ(messages()->previousTextMessageInRoom(c.textMessageId).textMessageId(), c.previousId)
            << c.textMessageId;
    }

    EXPECT_EQ(messages()->lastTextMessageInRoom(10).textMessageId(), 104);
    EXPECT_TRUE(messages()->lastTextMessageInRoom(13).isNull());
    // 104 is the last message of room 10 but belongs to a discussion, so the last top-level one is
    // 103.
    EXPECT_EQ(messages()->lastTopLevelTextMessageInRoom(10).textMessageId(), 103);
    EXPECT_EQ(messages()->lastTextMessageByUserIdAndRoomId(1, 10).textMessageId(), 104);

    // User 1's later messages 102 and 104 are discussion messages, so 100 is his last top-level
    // one.
    EXPECT_EQ(messages()->lastTopLevelTextMessageByUserIdAndRoomId(1, 10).textMessageId(), 100);
    EXPECT_EQ(messages()->lastTopLevelTextMessageByUserIdAndRoomId(2, 10).textMessageId(), 103);
    // User 3 is not in room 10 and wrote nothing there.
    EXPECT_TRUE(messages()->lastTopLevelTextMessageByUserIdAndRoomId(3, 10).isNull());
}

TEST_F(TextMessageLookupsTest, DiscussionLookups)
{
    EXPECT_EQ(messages()->discussionTextMessageIds(100), FlatSet<qint64>({101, 102}));
    EXPECT_EQ(messages()->discussionTextMessageIds(105), FlatSet<qint64>());
    EXPECT_EQ(messages()->discussionChartByRoomId(10).childTextMessageIds(103), FlatSet<qint64>({104}));
    // The top-level author counts only for a discussion message of his own.
    EXPECT_EQ(messages()->userIdsWhoCreatedTextMessagesInDiscussion(100), FlatSet<qint64>({1, 2}));
    // User 2 wrote 103 itself but nothing in its discussion, so only user 1 is counted.
    EXPECT_EQ(messages()->userIdsWhoCreatedTextMessagesInDiscussion(103), FlatSet<qint64>({1}));

    struct Case
    {
        qint64 userId;
        qint64 topLevelTextMessageId;
        qint64 expectedId;
    };
    const QList<Case> cases{
        {1, 100, 102},
        {2, 100, 101},
        {1, 103, 104},
        // Wrote the top-level message and none of its discussion.
        {2, 103, 103},
        {1, 105, 105},
        {2, 105, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(messages()->lastTextMessageByUserIdInDiscussion(c.userId, c.topLevelTextMessageId).textMessageId(),
                  c.expectedId)
            << c.userId << " in " << c.topLevelTextMessageId;
    }

    LogCapture log;
    EXPECT_EQ(messages()->discussionTextMessageIds(101), FlatSet<qint64>());
    EXPECT_EQ(messages()->discussionTextMessageIds(999), FlatSet<qint64>());
    EXPECT_EQ(log.messages(), (QStringList{"\"Top level TextMessage expected by textMessageId=101.\"",
                                           "\"TextMessage not found by textMessageId=999.\""}));
    // On a discussion message only that message itself is examined.
    EXPECT_EQ(messages()->lastTextMessageByUserIdInDiscussion(2, 101).textMessageId(), 101);
    EXPECT_TRUE(messages()->lastTextMessageByUserIdInDiscussion(1, 101).isNull());
    // None of these lookups announced a change.
    EXPECT_TRUE(m_trail.isEmpty());
}

TEST_F(TextMessageLookupsTest, MessagesVisibleToAUser)
{
    const FlatSet<qint64> ids{100, 104, 105, 106, 999};
    constexpr qint64 kAll = TextMessageWindowBudget::kUnbounded;
    // 999 does not exist and is dropped. User 1 sees rooms 10 and 11, user 2 only room 10, user 3
    // rooms 11 and 12, and user 9 no room at all.
    EXPECT_EQ(idList(messages()->selectTextMessagesByTextMessageIdsForUser(ids, 1, kAll)),
              (QList<qint64>{100, 104, 105}));
    EXPECT_EQ(idList(messages()->selectTextMessagesByTextMessageIdsForUser(ids, 2, kAll)), (QList<qint64>{100, 104}));
    EXPECT_EQ(idList(messages()->selectTextMessagesByTextMessageIdsForUser(ids, 3, kAll)), (QList<qint64>{105, 106}));
    EXPECT_TRUE(messages()->selectTextMessagesByTextMessageIdsForUser(ids, 9, kAll).isEmpty());
}

TEST_F(TextMessageLookupsTest, PagesTakeANegativeLimitAsNothing)
{
    // With a limit of 2, the page holds the last two messages of room 10 in ascending order.
    EXPECT_EQ(idList(messages()->selectLatestTextMessagesInRoom(10, 0, 2, TextMessageWindowBudget::kUnbounded)),
              (QList<qint64>{103, 104}));
    EXPECT_EQ(
        idList(messages()->selectPreviousTextMessagesInRoom(10, 100, 102, 10, TextMessageWindowBudget::kUnbounded)),
        (QList<qint64>{101}));
    EXPECT_EQ(idList(messages()->selectNextTextMessagesInRoom(10, 0, 100, 10, TextMessageWindowBudget::kUnbounded)),
              (QList<qint64>{103}));
    // Zero and negative limits both give an empty page, never an unbounded one.
    for (const int limit : {-1, -100, 0}) {
        EXPECT_TRUE(
            messages()->selectLatestTextMessagesInRoom(10, 0, limit, TextMessageWindowBudget::kUnbounded).isEmpty())
            << limit;
        EXPECT_TRUE(messages()
                        ->selectPreviousTextMessagesInRoom(10, 100, 102, limit, TextMessageWindowBudget::kUnbounded)
                        .isEmpty())
            << limit;
        EXPECT_TRUE(
            messages()->selectNextTextMessagesInRoom(10, 0, 100, limit, TextMessageWindowBudget::kUnbounded).isEmpty())
            << limit;
    }
}

TEST_F(TextMessageLookupsTest, MeetingsOfAUserByStart)
{
    const auto addMeeting = [this](qint64 id, qint64 roomId, const DateTimeDuration &dateTimeDuration) {
        TextMessage meeting(id, 1, roomId, 0, TextMessageType::Meeting, TextMarkupType::TextPlain,
                            QStringLiteral("meeting"), TextMessageProperties(), 1000, 1000);
        meeting.properties().setDateTimeDuration(dateTimeDuration);
        addStoredMessage(meeting);
    };
    addMeeting(200, 10, DateTimeDuration(3000, 60));
    addMeeting(201, 11, DateTimeDuration(2000, 60));
    // A meeting without a DateTimeDuration sorts before every dated one.
    addMeeting(202, 10, DateTimeDuration());
    addMeeting(203, 12, DateTimeDuration(1, 60));
    addMeeting(204, 11, DateTimeDuration(2500, 60));

    EXPECT_EQ(messages()->meetingTextMessageIdsByUserId(1), (QList<qint64>{202, 201, 204, 200}));
    // 203 was created by user 1 but is listed for user 3: the list follows room membership, not
    // authorship. It comes first because it starts at 1.
    EXPECT_EQ(messages()->meetingTextMessageIdsByUserId(3), (QList<qint64>{203, 201, 204}));
    EXPECT_TRUE(messages()->meetingTextMessageIdsByUserId(9).isEmpty());
}

TEST_F(TextMessageLookupsTest, SetReadTimestampsClampsTheTimesAndSkipsForeignRooms)
{
    const QMap<qint64, qint64> readTimes{
        {100, now() + 3600000}, {101, 0}, {102, -5}, {103, 1234}, {105, 77}, {999, 88},
    };
    LogCapture log;
    const qint64 before = now();
    messages()->setTextMessagesReadTimestamps(2, readTimes);
    const qint64 after = now();

    EXPECT_EQ(log.messages(), (QStringList{notRelatedToRoom, "\"TextMessage not found by textMessageId=999.\""}));
    // A reader's stale view (a message gone, a room left) is no fault of the server.
    for (const LogCapture::Entry &entry : log.entries()) {
        EXPECT_EQ(entry.type, QtWarningMsg) << entry.message.toStdString();
    }
    // The future time was clamped to the moment of the call.
    EXPECT_GE(readTimestamp(100, 2), before);
    EXPECT_LE(readTimestamp(100, 2), after);
    EXPECT_EQ(readTimestamp(101, 2), 0);
    // The negative time -5 was raised to 0.
    EXPECT_EQ(readTimestamp(102, 2), 0);
    EXPECT_EQ(readTimestamp(103, 2), 1234);
    EXPECT_EQ(readTimestamp(105, 2), -1);
    for (const qint64 id : {100, 101, 102, 103}) {
        EXPECT_GE(stored(id).lastModifiedUtcMillis(), before) << id;
        EXPECT_LE(stored(id).lastModifiedUtcMillis(), after) << id;
    }
    // The refused message is left exactly as seeded.
    EXPECT_EQ(stored(105), message(105, 1, 11));

    // One update event covers all four changed messages.
    ASSERT_EQ(m_trail, QStringList{"messages updated 100,101,102,103 (old 100,101,102,103)"});
    const auto &event = eventAt<TextMessagesUpdatedEngineEvent>(0);
    EXPECT_EQ(event.oldTextMessages().at(3), message(103, 2, 10));
    EXPECT_EQ(event.textMessages().at(3), stored(103));
    // This path writes no local data item, unlike markTextMessagesAsRead.
    EXPECT_TRUE(readTimestampItems().isEmpty());

    // A read time of 0 still counts as read.
    const UnreadTextMessagesSummary summary = messages()->unreadTextMessagesSummaryByUserId(2);
    // 101 and 102 at 0, and 100 and 103, are all read, so only 104 is left unread for user 2.
    EXPECT_EQ(summary.roomIdToUnreadTextMessageIds().value(10), QList<qint64>{104});

    // An earlier time replaces a later one.
    clearTrail();
    // 1000 is earlier than the stored 1234 and still replaces it, with one more event.
    messages()->setTextMessagesReadTimestamps(2, {{103, 1000}});
    EXPECT_EQ(readTimestamp(103, 2), 1000);
    EXPECT_EQ(m_trail.size(), 1);
}

TEST_F(TextMessageLookupsTest, MarkTextMessagesAsReadOnlyInTheReadersRooms)
{
    LogCapture log;
    const qint64 before = now();
    messages()->markTextMessagesAsRead(FlatSet<qint64>{100, 104, 105, 999}, 2);
    const qint64 after = now();

    // 105 is refused with a warning, while the missing 999 is skipped without a log line.
    EXPECT_EQ(log.messages(), QStringList{notRelatedToRoom});
    const qint64 readAt = readTimestamp(100, 2);
    EXPECT_GE(readAt, before);
    EXPECT_LE(readAt, after);
    // Every marked message gets the same read time.
    EXPECT_EQ(readTimestamp(104, 2), readAt);
    EXPECT_EQ(readTimestamp(105, 2), -1);
    // Marking leaves the modification time alone.
    EXPECT_EQ(stored(100).lastModifiedUtcMillis(), 2000);
    // One item holds just the accepted ids with that time.
    EXPECT_EQ(readTimestampItems(), (QList<QMap<qint64, qint64>>{{{100, readAt}, {104, readAt}}}));
    EXPECT_EQ(m_trail, (QStringList{"local data item created", "marked as read by 2"}));

    clearTrail();
    // An empty set, and 106 in room 12 where user 1 is no member, still send the marked event but
    // create no item.
    messages()->markTextMessagesAsRead(FlatSet<qint64>(), 2);
    messages()->markTextMessagesAsRead(FlatSet<qint64>{106}, 1);
    EXPECT_EQ(m_trail, (QStringList{"marked as read by 2", "marked as read by 1"}));
    EXPECT_EQ(readTimestamp(106, 1), -1);
    EXPECT_EQ(readTimestampItems().size(), 1);
}

TEST_F(TextMessageLookupsTest, MarkAllTextMessagesInRoomAsRead)
{
    // 101 is read beforehand, so the item written by marking all lists every message of room 10
    // except 101.
    messages()->markTextMessagesAsRead(FlatSet<qint64>{101}, 1);
    clearTrail();

    messages()->markAllTextMessagesInRoomAsRead(10, 1);
    const qint64 readAt = readTimestamp(100, 1);
    EXPECT_GT(readAt, 0);
    EXPECT_EQ(readTimestampItems().last(),
              (QMap<qint64, qint64>{{100, readAt}, {102, readAt}, {103, readAt}, {104, readAt}}));
    EXPECT_EQ(m_trail, (QStringList{"local data item created", "marked as read by 1"}));
    EXPECT_TRUE(messages()->unreadTextMessagesSummaryByUserId(1).roomIdToUnreadTextMessageIds().value(10).isEmpty());

    // Nothing left unread: no item, still the event.
    clearTrail();
    messages()->markAllTextMessagesInRoomAsRead(10, 1);
    EXPECT_EQ(m_trail, QStringList{"marked as read by 1"});
    // One item from the first mark and one from marking all; the repeat added none.
    EXPECT_EQ(readTimestampItems().size(), 2);

    // Not a member of the room: refused.
    clearTrail();
    LogCapture log;
    messages()->markAllTextMessagesInRoomAsRead(10, 3);
    EXPECT_EQ(log.messages(), QStringList{notRelatedToRoom});
    EXPECT_TRUE(log.contains(QtWarningMsg, notRelatedToRoom));
    EXPECT_TRUE(m_trail.isEmpty());
    EXPECT_EQ(readTimestamp(100, 3), -1);
}

TEST_F(TextMessageLookupsTest, SynchronisationData)
{
    EXPECT_EQ(messages()->textMessageIdToLastModifiedMap(10).keys(), (QList<qint64>{100, 101, 102, 103, 104}));
    // Both ends of the range are included: 101 to 103 gives three keys.
    EXPECT_EQ(messages()->textMessageIdToLastModifiedMap(10, EntityIdRange(101, 103)).keys(),
              (QList<qint64>{101, 102, 103}));
    // The checksum is 20 bytes long and differs between rooms 10 and 11.
    EXPECT_EQ(messages()->textMessageSummaryChecksum(10, 2).size(), 20);
    EXPECT_NE(messages()->textMessageSummaryChecksum(10, 2), messages()->textMessageSummaryChecksum(11, 2));
    EXPECT_EQ(messages()->selectUserIdsWhoCreatedTextMessagesInRoom(10), FlatSet<qint64>({1, 2}));
    // Counts the messages of every room, seven in all.
    EXPECT_EQ(messages()->textMessageCount(), 7);
}

} // namespace
} // namespace message_engine_test
