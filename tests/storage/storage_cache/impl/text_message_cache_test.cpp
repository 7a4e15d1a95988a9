/*
 * Checks the text message cache against the bare SQLite DAO on the same connection. The counting
 * DAO's per-operation counts show whether a read was answered from memory or reached SQLite. Most
 * tests use the routing fixture and its small fixed layout: they warm cache members, write through
 * the cache or make the counting DAO drop, alter or fail operations, then check that each cached
 * answer still matches SQLite and count the inner calls made. The last tests cover the byte
 * snapshot: its empty form, which members it carries, and refusing a list with too few elements.
 */
#include "text_message_cache_fixture.h"

#include "log_capture.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"

#include <functional>

namespace text_message_cache_test {
namespace {

// Users 1 and 2 in room 1, user 2 also in room 2. Room 1: top-level 1 and 2,
// discussion message 3 under 1, issue 4. Room 2: message 5.
class TextMessageCacheRoutingTest : public TextMessageCacheTest
{
protected:
    // Messages go straight to the bare DAO, so the cache starts cold and learns of them only by
    // reading. Memberships go through join, so the cache is told of each one.
    void SetUp() override
    {
        // Must run first, since it builds the storage, the DAOs and the cache that the rest of
        // this method uses.
        TextMessageCacheTest::SetUp();
        addUsersAndRooms(2, 2);
        join(1, 1);
        join(2, 1);
        join(2, 2);
        // makeMessage stamps creation at 1000 + id, so messages 1 to 4 in room 1 are created at
        // 1001 to 1004 and message 5 at 1005. Message 1 is read by user 1 and message 3 by user 2.
        for (const TextMessage &textMessage :
             {makeMessage(1, 1, 1, 0, TextMessageType::Regular, {1}), makeMessage(2, 2, 1),
              makeMessage(3, 2, 1, 1, TextMessageType::Regular, {2}), makeIssue(4, 1, 1, IssueStatus::ToDo),
              makeMessage(5, 2, 2)})
            bare()->insertTextMessage(textMessage);
    }
};

// A named read that runs through the cache and the bare DAO and compares the two answers.
struct ReadCase
{
    // A failure label. In ListReadsGoToSqliteEveryTime it is also the counter key looked up in the
    // counting DAO, so it must match the operation's name there.
    const char *name;
    // Reads through the cache and compares with the bare DAO.
    std::function<void(TextMessageDao *cache, TextMessageDao *bare)> readAndCompare;
};

// Each read goes to the inner DAO when the cache is cold, and is answered with no inner call once
// the needed member is loaded.
TEST_F(TextMessageCacheRoutingTest, DerivedReadsAreAnsweredFromMemoryAfterTheFirst)
{
    const QList<ReadCase> cases{
        {"findTextMessageByTextMessageId",
         [](TextMessageDao *c, TextMessageDao *b) {
             EXPECT_EQ(c->findTextMessageByTextMessageId(3), b->findTextMessageByTextMessageId(3));
         }},
        {"selectTextMessagesByTextMessageIds",
         [](TextMessageDao *c, TextMessageDao *b) {
             const FlatSet<qint64> ids{1, 2};
             EXPECT_EQ(c->selectTextMessagesByTextMessageIds(ids).textMessages(),
                       b->selectTextMessagesByTextMessageIds(ids).textMessages());
         }},
        {"textMessageIdToLastModifiedMap",
         [](TextMessageDao *c, TextMessageDao *b) {
             // The ranged form must also be served without the counted "(range)" operation, as
             // checked below, so it comes from the room's whole map.
             EXPECT_EQ(c->textMessageIdToLastModifiedMap(1), b->textMessageIdToLastModifiedMap(1));
             EXPECT_EQ(c->textMessageIdToLastModifiedMap(1, EntityIdRange(2, 3)),
                       b->textMessageIdToLastModifiedMap(1, EntityIdRange(2, 3)));
         }},
        {"textMessageSummaryChecksum",
         [](TextMessageDao *c, TextMessageDao *b) {
             EXPECT_EQ(c->textMessageSummaryChecksum(1, 2), b->textMessageSummaryChecksum(1, 2));
         }},
        {"selectUserIdsWhoCreatedTextMessagesInRoom",
         [](TextMessageDao *c, TextMessageDao *b) {
             EXPECT_EQ(c->selectUserIdsWhoCreatedTextMessagesInRoom(1), b->selectUserIdsWhoCreatedTextMessagesInRoom(1));
         }},
        {"discussionChartByRoomId",
         [](TextMessageDao *c, TextMessageDao *b) {
             // Compared through chartKey, which also prints the chart readably on failure.
             EXPECT_EQ(chartKey(c->discussionChartByRoomId(1)), chartKey(b->discussionChartByRoomId(1)));
         }},
        {"unreadTextMessagesSummaryByUserId",
         [](TextMessageDao *c, TextMessageDao *b) {
             // sameSummary is used because the summary type has no equality operator.
             EXPECT_TRUE(sameSummary(c->unreadTextMessagesSummaryByUserId(2), b->unreadTextMessagesSummaryByUserId(2)));
         }},
        {"issueChart",
         [](TextMessageDao *c, TextMessageDao *b) {
             EXPECT_TRUE(sameIssueChart(c->issueChart(IssueFilter()), b->issueChart(IssueFilter())));
         }},
    };
    for (const ReadCase &c : cases) {
        // Clearing makes each case start cold, so the first read must reach the inner DAO.
        cache()->clear();
        c.readAndCompare(cache(), bare());
        EXPECT_GT(dao()->totalCount(), 0) << c.name;
        // Resets the counts so that only the second read is counted below.
        dao()->resetCounts();
        c.readAndCompare(cache(), bare());
        EXPECT_EQ(dao()->totalCount(), 0) << c.name;
        // No read ever asks SQLite for what the cache derives itself.
        EXPECT_EQ(dao()->count("textMessageSummaryChecksum"), 0);
        EXPECT_EQ(dao()->count("textMessageIdToLastModifiedMap(range)"), 0);
        EXPECT_EQ(dao()->count("selectTextMessagesByTextMessageIds"), 0);
    }
}

// List and window reads are never held: every call passes through to SQLite under its own name and
// causes no other inner call.
TEST_F(TextMessageCacheRoutingTest, ListReadsGoToSqliteEveryTime)
{
    const QList<ReadCase> cases{
        {"lastTextMessageByUserIdAndRoomId",
         [](TextMessageDao *c, TextMessageDao *b) {
             EXPECT_EQ(c->lastTextMessageByUserIdAndRoomId(2, 1), b->lastTextMessageByUserIdAndRoomId(2, 1));
         }},
        {"lastTopLevelTextMessageInRoom",
         [](TextMessageDao *c, TextMessageDao *b) {
             EXPECT_EQ(c->lastTopLevelTextMessageInRoom(1), b->lastTopLevelTextMessageInRoom(1));
         }},
        {"selectTextMessagesByRoomIdsAndTextMessageType",
         [](TextMessageDao *c, TextMessageDao *b) {
             // Only message 4 is an issue, so both answers should hold just that message.
             EXPECT_EQ(c->selectTextMessagesByRoomIdsAndTextMessageType({1, 2}, TextMessageType::Issue).textMessages(),
                       b->selectTextMessagesByRoomIdsAndTextMessageType({1, 2}, TextMessageType::Issue).textMessages());
         }},
        {"selectAllTextMessageIds",
         [](TextMessageDao *c, TextMessageDao *b) {
             EXPECT_EQ(c->selectAllTextMessageIds(), b->selectAllTextMessageIds());
         }},
        {"selectTextMessageIdsByUserId",
         [](TextMessageDao *c, TextMessageDao *b) {
             EXPECT_EQ(c->selectTextMessageIdsByUserId(2), b->selectTextMessageIdsByUserId(2));
         }},
        {"selectTextMessageIdsByUserIdAndRoomId",
         [](TextMessageDao *c, TextMessageDao *b) {
             EXPECT_EQ(c->selectTextMessageIdsByUserIdAndRoomId(2, 1), b->selectTextMessageIdsByUserIdAndRoomId(2, 1));
         }},
        {"selectLatestTextMessagesInRoom",
         [](TextMessageDao *c, TextMessageDao *b) {
             EXPECT_EQ(c->selectLatestTextMessagesInRoom(1, 0, 2, TextMessageWindowBudget::kUnbounded).textMessages(),
                       b->selectLatestTextMessagesInRoom(1, 0, 2, TextMessageWindowBudget::kUnbounded).textMessages());
         }},
        {"selectPreviousTextMessagesInRoom",
         [](TextMessageDao *c, TextMessageDao *b) {
             // Within a budget that ends the window at its first message.
             EXPECT_EQ(c->selectPreviousTextMessagesInRoom(1, 0, 4, 5, 0).textMessages(),
                       b->selectPreviousTextMessagesInRoom(1, 0, 4, 5, 0).textMessages());
         }},
        {"selectNextTextMessagesInRoom",
         [](TextMessageDao *c, TextMessageDao *b) {
             EXPECT_EQ(c->selectNextTextMessagesInRoom(1, 0, 1, 5, TextMessageWindowBudget::kUnbounded).textMessages(),
                       b->selectNextTextMessagesInRoom(1, 0, 1, 5, TextMessageWindowBudget::kUnbounded).textMessages());
         }},
        {"textMessageCount",
         [](TextMessageDao *c, TextMessageDao *b) { EXPECT_EQ(c->textMessageCount(), b->textMessageCount()); }},
        {"topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange",
         [](TextMessageDao *c, TextMessageDao *b) {
             // Messages 1, 2 and 4 are the top-level messages of room 1, created at 1001, 1002 and
             // 1004. Message 3 (1003) is a child. The two ranges are compared by their ends.
             const TimeRange range(1000, 1005);
             const EntityIdRange cached = c->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(1, range);
             const EntityIdRange stored = b->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(1, range);
             EXPECT_EQ(cached.firstEntityId(), stored.firstEntityId());
             EXPECT_EQ(cached.lastEntityId(), stored.lastEntityId());
         }},
    };
    // Counts are reset per case. Exactly two calls under the case's name and two in total mean
    // nothing was cached and no other operation was triggered.
    for (const ReadCase &c : cases) {
        dao()->resetCounts();
        c.readAndCompare(cache(), bare());
        c.readAndCompare(cache(), bare());
        EXPECT_EQ(dao()->count(c.name), 2) << c.name;
        EXPECT_EQ(dao()->totalCount(), 2) << c.name;
    }
    // Consecutive calls hand out consecutive ids: if the first gives n, the second gives n + 1.
    const qint64 next = cache()->nextTextMessageId();
    EXPECT_EQ(cache()->nextTextMessageId(), next + 1);
}

// Writes through the cache update each warmed member in place, so later reads still match SQLite
// without going back to it.
TEST_F(TextMessageCacheRoutingTest, SingleWritesAreFollowedWithoutAskingSqliteAgain)
{
    // Warm every member that follows writes.
    cache()->textMessageIdToLastModifiedMap(1);
    cache()->textMessageSummaryChecksum(1, 2);
    cache()->discussionChartByRoomId(1);
    cache()->unreadTextMessagesSummaryByUserId(1);
    cache()->unreadTextMessagesSummaryByUserId(2);
    cache()->selectUserIdsWhoCreatedTextMessagesInRoom(1);

    // Counts are reset before the warmed reads so that any inner call shows up. The author set is
    // compared after the zero-count check, so its read is not counted.
    const auto expectMemoryMatchesSqlite = [this](const char *step) {
        dao()->resetCounts();
        EXPECT_EQ(cache()->textMessageIdToLastModifiedMap(1), bare()->textMessageIdToLastModifiedMap(1)) << step;
        EXPECT_EQ(cache()->textMessageSummaryChecksum(1, 2), bare()->textMessageSummaryChecksum(1, 2)) << step;
        EXPECT_EQ(chartKey(cache()->discussionChartByRoomId(1)), chartKey(bare()->discussionChartByRoomId(1))) << step;
        for (const qint64 userId : {1, 2})
            EXPECT_TRUE(sameSummary(cache()->unreadTextMessagesSummaryByUserId(userId),
                                    bare()->unreadTextMessagesSummaryByUserId(userId)))
                << step;
        EXPECT_EQ(dao()->totalCount(), 0) << step;
        EXPECT_EQ(cache()->selectUserIdsWhoCreatedTextMessagesInRoom(1),
                  bare()->selectUserIdsWhoCreatedTextMessagesInRoom(1))
            << step;
    };

    // Message 6 is a reply under message 2 in room 1, read only by its author, user 1. It joins
    // the chart and must show up unread for user 2.
    cache()->insertTextMessage(makeMessage(6, 1, 1, 2, TextMessageType::Regular, {1}));
    expectMemoryMatchesSqlite("insert");

    // The same id with user 2 added as a reader and a new last-modified time of 9000, so the map,
    // the checksum and user 2's summary all change.
    TextMessage edited = makeMessage(6, 1, 1, 2, TextMessageType::Regular, {1, 2}, 9000);
    edited.setText(QStringLiteral("edited"));
    cache()->updateTextMessage(edited);
    expectMemoryMatchesSqlite("update");
    // The held copy is the edited message, not the one inserted.
    EXPECT_EQ(cache()->findTextMessageByTextMessageId(6), edited);

    // Message 2 is message 6's parent, so the chart comparison after this delete covers removing a
    // message that has a child.
    cache()->deleteTextMessageByTextMessageId(2);
    expectMemoryMatchesSqlite("delete");
    EXPECT_TRUE(cache()->findTextMessageByTextMessageId(2).isNull());
}

TEST_F(TextMessageCacheRoutingTest, WritesOfMissingOrExistingMessagesAreRefusedWithoutWriting)
{
    LogCapture log;
    // Id 1 already exists (user 1, room 1). The clash gives it a different author and room to show
    // that the stored row is not replaced.
    TextMessage clash = makeMessage(1, 2, 2);
    cache()->insertTextMessage(clash);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("TextMessage already exists in database.")));
    EXPECT_EQ(bare()->findTextMessageByTextMessageId(1), makeMessage(1, 1, 1, 0, TextMessageType::Regular, {1}));
    // The refusal happens before any inner write. Update and delete of the absent id 77 are
    // refused the same way below.
    EXPECT_EQ(dao()->count("insertTextMessage"), 0);

    log.clear();
    cache()->updateTextMessage(makeMessage(77, 1, 1));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("TextMessage not found in database.")));
    EXPECT_EQ(dao()->count("updateTextMessage"), 0);

    log.clear();
    cache()->deleteTextMessageByTextMessageId(77);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("TextMessage not found in database.")));
    EXPECT_EQ(dao()->count("deleteTextMessageByTextMessageId"), 0);
}

// When a write's result does not read back as expected, the cache throws and drops every member
// the write touched, so each is loaded again from SQLite.
TEST_F(TextMessageCacheRoutingTest, AWriteThatDoesNotReadBackThrowsAndDropsWhatItTouched)
{
    cache()->textMessageIdToLastModifiedMap(1);
    cache()->discussionChartByRoomId(1);
    cache()->unreadTextMessagesSummaryByUserId(2);
    cache()->findTextMessageByTextMessageId(2);

    {
        // With this flag the counting DAO's insert does not read back, which makes the cache
        // throw.
        dao()->m_dropInserts = true;
        LogCapture log;
        EXPECT_THROW(cache()->insertTextMessage(makeMessage(6, 1, 1)), StorageException);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Could not insert TextMessage into database")));
        dao()->m_dropInserts = false;
    }
    dao()->resetCounts();
    EXPECT_EQ(cache()->textMessageIdToLastModifiedMap(1), bare()->textMessageIdToLastModifiedMap(1));
    EXPECT_EQ(chartKey(cache()->discussionChartByRoomId(1)), chartKey(bare()->discussionChartByRoomId(1)));
    EXPECT_TRUE(sameSummary(cache()->unreadTextMessagesSummaryByUserId(2), bare()->unreadTextMessagesSummaryByUserId(2)));
    // One inner call for each member shows that each was dropped and loaded again, not kept or
    // patched in place.
    EXPECT_EQ(dao()->count("textMessageIdToLastModifiedMap"), 1);
    EXPECT_EQ(dao()->count("discussionChartByRoomId"), 1);
    EXPECT_EQ(dao()->count("unreadTextMessagesSummaryByUserId"), 1);

    // An update whose stored row differs from the message: memory shows what
    // SQLite holds, not what was asked for.
    cache()->findTextMessageByTextMessageId(2);
    TextMessage edited = makeMessage(2, 2, 1, 0, TextMessageType::Regular, {}, 9000);
    edited.setText(QStringLiteral("edited"));
    {
        // With this flag the stored row differs from the one the cache asked to write. The held
        // copy must follow SQLite, which the text "edited!" shows.
        dao()->m_alterUpdates = true;
        LogCapture log;
        try {
            cache()->updateTextMessage(edited);
            ADD_FAILURE() << "no exception";
        } catch (const StorageException &exception) {
            // where() names the throwing method with a trailing colon, so a prefix match is used.
            EXPECT_TRUE(exception.where().startsWith(QStringLiteral("storage_cache_impl::TextMessageCache::updateTextMessage:")))
                << exception.where().toStdString();
            EXPECT_EQ(exception.what(), QStringLiteral("Could not update TextMessage in database."));
        }
        dao()->m_alterUpdates = false;
    }
    EXPECT_EQ(cache()->findTextMessageByTextMessageId(2).text(), QStringLiteral("edited!"));
    EXPECT_EQ(cache()->textMessageIdToLastModifiedMap(1), bare()->textMessageIdToLastModifiedMap(1));
    // The checksum over the edited range still agrees with SQLite after the failed update.
    EXPECT_EQ(cache()->textMessageSummaryChecksum(1, 3), bare()->textMessageSummaryChecksum(1, 3));
}

TEST_F(TextMessageCacheRoutingTest, TextThatCannotBeStoredAsItIsFailsTheUpdate)
{
    // A lone surrogate does not survive the UTF-8 form of the column.
    TextMessage edited = makeMessage(2, 2, 1, 0, TextMessageType::Regular, {}, 9000);
    // 0xd800 alone is a lone surrogate, as the comment above says.
    edited.setText(QStringLiteral("broken ") + QChar(0xd800));
    LogCapture log;
    EXPECT_THROW(cache()->updateTextMessage(edited), StorageException);
    // After the throw, the held copy is the stored row, not the rejected edit.
    EXPECT_NE(cache()->findTextMessageByTextMessageId(2), edited);
    EXPECT_EQ(cache()->findTextMessageByTextMessageId(2), bare()->findTextMessageByTextMessageId(2));
}

// A failure while members are being brought up to date after a write empties all seven members,
// including those the write did not concern.
TEST_F(TextMessageCacheRoutingTest, AFailureWhileMembersFollowAWriteClearsThemAll)
{
    cache()->textMessageIdToLastModifiedMap(1);
    cache()->discussionChartByRoomId(2);
    cache()->unreadTextMessagesSummaryByUserId(2);
    // The author set of room 2 is not loaded; loading it fails.
    dao()->failOperation("selectUserIdsWhoCreatedTextMessagesInRoom");
    // A message by user 2 in room 2. Following it needs room 2's author set, and loading that set
    // fails here.
    EXPECT_THROW(cache()->insertTextMessage(makeMessage(6, 2, 2)), StorageException);
    dao()->healOperation("selectUserIdsWhoCreatedTextMessagesInRoom");
    // Every size is 0, even for room 1's map and user 2's summary, which were warm before the
    // insert.
    EXPECT_EQ(cache()->toString(),
              QStringLiteral("TextMessageCache[m_textMessageHash.size()=0, m_textMessageIdToLastModifiedCache.size()=0, "
                             "m_unreadTextMessagesSummaryCache.size()=0, m_textMessageSummaryChecksumCache.size()=0, "
                             "m_userIdsByRoomIdCache.size()=0, m_discussionChartCache.size()=0, "
                             "m_issueChartCache.size()=0]"));
    // After the clear, room 2's chart is read again and agrees with whatever SQLite ended up
    // holding.
    EXPECT_EQ(chartKey(cache()->discussionChartByRoomId(2)), chartKey(bare()->discussionChartByRoomId(2)));
}

// If the inner write itself throws, nothing in memory changes: the held message and the map entry
// stay, and reading them makes no inner call.
TEST_F(TextMessageCacheRoutingTest, AFailingInnerWriteLeavesMemoryUntouched)
{
    cache()->textMessageIdToLastModifiedMap(1);
    cache()->findTextMessageByTextMessageId(2);
    dao()->failOperation("deleteTextMessageByTextMessageId");
    EXPECT_THROW(cache()->deleteTextMessageByTextMessageId(2), StorageException);
    dao()->resetCounts();
    EXPECT_FALSE(cache()->findTextMessageByTextMessageId(2).isNull());
    EXPECT_TRUE(cache()->textMessageIdToLastModifiedMap(1).contains(2));
    EXPECT_EQ(dao()->totalCount(), 0);
}

// Marking messages read drops the held copies of those messages but updates the reader's unread
// summary in place.
TEST_F(TextMessageCacheRoutingTest, ReadTimestampWritesDropHeldMessagesAndUpdateTheReader)
{
    cache()->findTextMessageByTextMessageId(2);
    cache()->textMessageIdToLastModifiedMap(1);
    cache()->unreadTextMessagesSummaryByUserId(1);
    cache()->unreadTextMessagesSummaryByUserId(2);

    // Marks messages 2 and 4 as read by user 1 at 7000.
    cache()->setTextMessageReadTimestampsByTextMessageIds(FlatSet<qint64>{2, 4}, 1, 7000);
    dao()->resetCounts();
    EXPECT_EQ(cache()->findTextMessageByTextMessageId(2), bare()->findTextMessageByTextMessageId(2));
    // One inner lookup shows that the held copy of message 2 was dropped and read again.
    EXPECT_EQ(dao()->count("findTextMessageByTextMessageId"), 1);
    EXPECT_TRUE(cache()->findTextMessageByTextMessageId(2).properties().textMessageReadTimestamps().contains(1));
    for (const qint64 userId : {1, 2})
        EXPECT_TRUE(sameSummary(cache()->unreadTextMessagesSummaryByUserId(userId),
                                bare()->unreadTextMessagesSummaryByUserId(userId)));

    // For user 2 in room 1, message 3 is already read by user 2, so the messages newly marked are
    // 1, 2 and 4.
    const FlatSet<qint64> marked = cache()->setReadTimestampsForUnreadTextMessagesInRoom(1, 2, 8000);
    EXPECT_EQ(marked, (FlatSet<qint64>{1, 2, 4}));
    // Nothing is left unread, so a second call marks nothing and returns an empty set.
    EXPECT_TRUE(cache()->setReadTimestampsForUnreadTextMessagesInRoom(1, 2, 9000).values().isEmpty());
    dao()->resetCounts();
    for (const qint64 userId : {1, 2})
        EXPECT_TRUE(sameSummary(cache()->unreadTextMessagesSummaryByUserId(userId),
                                bare()->unreadTextMessagesSummaryByUserId(userId)));
    // The maps are untouched by read marks.
    EXPECT_EQ(cache()->textMessageIdToLastModifiedMap(1), bare()->textMessageIdToLastModifiedMap(1));
    // Every read since the reset, summaries and map included, was answered from memory.
    EXPECT_EQ(dao()->totalCount(), 0);
}

// Each bulk delete empties every member, whatever room or user it concerned.
TEST_F(TextMessageCacheRoutingTest, BulkDeletesClearEveryMember)
{
    const QList<std::pair<const char *, std::function<void()>>> deletes{
        {"by user", [this] { cache()->deleteTextMessagesByUserId(2); }},
        {"by room", [this] { cache()->deleteTextMessagesByRoomId(1); }},
        {"by range", [this] { cache()->deleteTextMessagesByRoomIdAndTextMessageIdRange(1, EntityIdRange(1, 2)); }},
    };
    // The deletes build on each other in the same fixture: by user removes 2, 3 and 5, and by room
    // removes 1 and 4, so the range delete finds no rows. Each delete must still clear the
    // members.
    for (const auto &[name, bulkDelete] : deletes) {
        // Room 2's checksum is computed again, whatever room the delete hit.
        cache()->textMessageSummaryChecksum(2, 10);
        cache()->findTextMessageByTextMessageId(5);
        cache()->issueChart(IssueFilter());
        bulkDelete();
        // Room 2's checksum was loaded just above, so a size of 0 shows the member was emptied.
        EXPECT_TRUE(cache()->toString().contains(QStringLiteral("m_textMessageSummaryChecksumCache.size()=0"))) << name;
        dao()->resetCounts();
        EXPECT_EQ(cache()->textMessageSummaryChecksum(2, 10), bare()->textMessageSummaryChecksum(2, 10)) << name;
        // Recomputing room 2's checksum reads room 2's last-modified map once, so the checksum is
        // derived from that map.
        EXPECT_EQ(dao()->count("textMessageIdToLastModifiedMap"), 1) << name;
        EXPECT_TRUE(sameSummary(cache()->unreadTextMessagesSummaryByUserId(2), bare()->unreadTextMessagesSummaryByUserId(2)));
    }
}

// A membership change makes the cache recompute that user's unread summary from current
// memberships.
TEST_F(TextMessageCacheRoutingTest, AMembershipChangeRecomputesTheUsersUnreadSummary)
{
    EXPECT_TRUE(sameSummary(cache()->unreadTextMessagesSummaryByUserId(1), bare()->unreadTextMessagesSummaryByUserId(1)));
    // User 1 joins room 2, which already holds message 5.
    join(1, 2);
    // Message 5 is by user 2 and has no readers, so it becomes unread for user 1 in room 2.
    EXPECT_EQ(cache()->unreadTextMessagesSummaryByUserId(1).roomIdToUnreadTextMessageIds().value(2), QList<qint64>{5});
    EXPECT_TRUE(sameSummary(cache()->unreadTextMessagesSummaryByUserId(1), bare()->unreadTextMessagesSummaryByUserId(1)));
    // After leaving, room 1 has no entry at all in user 1's summary.
    leave(1, 1);
    EXPECT_FALSE(cache()->unreadTextMessagesSummaryByUserId(1).roomIdToUnreadTextMessageIds().contains(1));
    EXPECT_TRUE(sameSummary(cache()->unreadTextMessagesSummaryByUserId(1), bare()->unreadTextMessagesSummaryByUserId(1)));
}

TEST_F(TextMessageCacheTest, TheEmptySnapshotIsFifteenBytesAndReadsBack)
{
    const QByteArray bytes = cache()->toByteArray();
    // The empty cache must serialize to exactly these bytes, so any change to the snapshot layout
    // fails here.
    EXPECT_EQ(bytes, QByteArray::fromHex("180000000018000000001800000000"));
    EXPECT_TRUE(cache()->fromByteArray(bytes));
}

// A snapshot carries unread summaries, checksums and discussion charts. Held messages,
// last-modified maps, author sets and issue charts are not saved.
TEST_F(TextMessageCacheRoutingTest, SnapshotCarriesTheThreeSavedMembers)
{
    cache()->unreadTextMessagesSummaryByUserId(2);
    cache()->discussionChartByRoomId(1);
    cache()->textMessageSummaryChecksum(1, 2);
    cache()->textMessageSummaryChecksum(2, 50);
    cache()->textMessageIdToLastModifiedMap(2);
    const QByteArray bytes = cache()->toByteArray();

    // A second cache over the same DAOs, so it can be checked against the same SQLite data.
    storage_cache_impl::TextMessageCache restored(dao(), membership());
    ASSERT_TRUE(restored.fromByteArray(bytes));
    // The last-modified map size is 0 even though room 2's map was loaded before saving, since
    // maps are not part of the snapshot.
    EXPECT_EQ(restored.toString(),
              QStringLiteral("TextMessageCache[m_textMessageHash.size()=0, m_textMessageIdToLastModifiedCache.size()=0, "
                             "m_unreadTextMessagesSummaryCache.size()=1, m_textMessageSummaryChecksumCache.size()=2, "
                             "m_userIdsByRoomIdCache.size()=0, m_discussionChartCache.size()=1, "
                             "m_issueChartCache.size()=0]"));
    // With the counts reset, each restored answer must match SQLite with no inner call.
    dao()->resetCounts();
    EXPECT_TRUE(sameSummary(restored.unreadTextMessagesSummaryByUserId(2), bare()->unreadTextMessagesSummaryByUserId(2)));
    EXPECT_EQ(chartKey(restored.discussionChartByRoomId(1)), chartKey(bare()->discussionChartByRoomId(1)));
    EXPECT_EQ(restored.textMessageSummaryChecksum(1, 2), bare()->textMessageSummaryChecksum(1, 2));
    EXPECT_EQ(restored.textMessageSummaryChecksum(2, 50), bare()->textMessageSummaryChecksum(2, 50));
    EXPECT_EQ(dao()->totalCount(), 0);
}

// The reader asks for the element at index 2, which a two-element list lacks, so loading fails and
// logs the index.
TEST_F(TextMessageCacheTest, ASnapshotOfTwoElementsIsRefused)
{
    ArgList args;
    args.appendByteArray(QByteArray());
    args.appendByteArray(QByteArray());
    LogCapture log;
    EXPECT_FALSE(cache()->fromByteArray(args.toByteArray()));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Cannot read QByteArray by index 2")));
}

} // namespace
} // namespace text_message_cache_test
