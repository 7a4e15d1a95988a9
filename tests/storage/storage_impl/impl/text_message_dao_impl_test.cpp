/*
 * Exercises the text message DAO against a real SQLite database through the MessageDaoTest
 * fixture. The tests cover the schema, the id counter, the record round trip, failing writes,
 * updates and deletes, single and id-list lookups, paging windows by parent and anchor, byte
 * budgets, the off-thread window reader, the mapping of creation times to id ranges, and when
 * transactions are opened. Each test inserts rows through the fixture's insert and message helpers
 * into users and rooms 1 to 3 made in SetUp. It then checks what the DAO returns, and sometimes
 * the raw tables through queryText and queryInt, the statement trace, or begins(). Budget tests
 * measure messages with TextMessageWindowBudget::bytesOf, so their expected windows rest on
 * measured sizes rather than fixed byte counts.
 */
#include "log_capture.h"
#include "../message_dao_fixture.h"

#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "persistent_data_entities/text_message/time_range.h"
#include "storage/storage_impl/impl/text_message_window_reader_impl.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"
#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QMap>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace storage_test;

namespace {

// Passed as the byte budget wherever a test checks only limits and anchors, so that no budget cuts
// a window short.
constexpr qint64 kUnbounded = TextMessageWindowBudget::kUnbounded;

// Keeps the set's iteration order, so comparing the result with a QList checks order as well as
// membership, unlike the FlatSet comparisons elsewhere.
QList<qint64> idsOf(const TextMessageSet &textMessages)
{
    QList<qint64> ids;
    for (const TextMessage &textMessage : textMessages)
        ids.append(textMessage.textMessageId());
    return ids;
}

constexpr char kTextMessageDaoWhere[] = "storage_impl::TextMessageDaoImpl::";

// Builds the operation name a StorageException is expected to carry; for example,
// "insertTextMessage" gives "storage_impl::TextMessageDaoImpl::insertTextMessage".
QString textMessageWhereName(const char *operation)
{
    return QLatin1String(kTextMessageDaoWhere) + QLatin1String(operation);
}

class TextMessageDaoTest : public MessageDaoTest
{
protected:
    // Users and rooms 1 to 3 exist so that message rows satisfy their foreign keys; ids such as 9
    // stay absent and make writes fail.
    void SetUp() override
    {
        MessageDaoTest::SetUp();
        for (qint64 id = 1; id <= 3; ++id) {
            addUser(id);
            addRoom(id);
        }
    }
};

TEST_F(TextMessageDaoTest, CreatesTheTableAndIndexesOnceAndKeepsRowsOnReopening)
{
    // Pins the exact CREATE TABLE text: PARENT_TEXT_MESSAGE_ID has no foreign key, so replies may
    // name parents that do not exist.
    EXPECT_EQ(queryText("SELECT sql FROM sqlite_master WHERE name = 'TEXT_MESSAGE'"),
              QStringLiteral(
                  "CREATE TABLE TEXT_MESSAGE (TEXT_MESSAGE_ID INTEGER PRIMARY KEY, USER_ID INTEGER NOT NULL, "
                  "ROOM_ID INTEGER NOT NULL, PARENT_TEXT_MESSAGE_ID INTEGER NOT NULL, TEXT_MESSAGE_TYPE INTEGER NOT "
                  "NULL, TEXT_MARKUP_TYPE INTEGER NOT NULL, TEXT_MESSAGE_TEXT TEXT, PROPERTIES BLOB, "
                  "CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY "
                  "(USER_ID) REFERENCES USER (USER_ID), FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))"));
    // The ordered group_concat pins the complete set of indexes on the table, not just the
    // presence of one.
    EXPECT_EQ(queryText("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
                        "AND tbl_name = 'TEXT_MESSAGE' ORDER BY name)"),
              QStringLiteral("IDX_TEXT_MESSAGE_ROOM_ID,IDX_TEXT_MESSAGE_USER_ID"));
    EXPECT_EQ(queryText("SELECT sql FROM sqlite_master WHERE name = 'IDX_TEXT_MESSAGE_ROOM_ID'"),
              QStringLiteral("CREATE INDEX IDX_TEXT_MESSAGE_ROOM_ID ON TEXT_MESSAGE(ROOM_ID)"));

    insert(message(1, 1, 1));
    // Closing and reopening re-runs table creation on an existing file; the row must survive, and
    // the table and indexes must not be created again.
    closeDaos();
    openDaos();
    EXPECT_EQ(m_textMessageDao->findTextMessageByTextMessageId(1), message(1, 1, 1));
    // Three entries means the table plus its two indexes, so reopening added no duplicates.
    EXPECT_EQ(queryInt(m_database.get(), "SELECT COUNT(*) FROM sqlite_master WHERE tbl_name = 'TEXT_MESSAGE'"), 3);
}

TEST_F(TextMessageDaoTest, IdsComeFromTheCounterOfTextMessages)
{
    EXPECT_EQ(m_textMessageDao->nextTextMessageId(), 1);
    EXPECT_EQ(m_textMessageDao->nextTextMessageId(), 2);
    // Two ids were drawn, so the counter row for entity type 3 now holds the next id to hand out:
    // 3.
    EXPECT_EQ(queryInt(m_database.get(), "SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = 3"), 3);
}

TEST_F(TextMessageDaoTest, RecordsRoundTripWithTextAsUtf8Blob)
{
    TextMessageProperties properties;
    properties.setPriority(TextMessagePriority::High);
    properties.textMessageReadTimestamps().insert(2, 5000);
    properties.setIssueType(IssueType::Bug);
    properties.setIssueStatus(IssueStatus::InProgress);
    properties.setIssueAssignees(FlatSet<qint64>{2, 3});
    properties.setLastEditedUtcMillis(7000);
    // The text mixes non-ASCII, a four-byte emoji and a newline, so any encoding other than UTF-8
    // would change the stored bytes.
    const QString text = QStringLiteral("Grüße, 世界 🙂\nzweite Zeile");
    const TextMessage issue(7, 2, 3, 0, TextMessageType::Issue, TextMarkupType::TextMarkdown, text, properties,
                            1700000000123, 1700000000456);
    // A reply with a null text and default properties checks the empty end of the round trip.
    const TextMessage reply(8, 1, 3, 7, TextMessageType::Regular, TextMarkupType::TextPlain, QString(),
                            TextMessageProperties(), 1, 2);
    insert(issue);
    insert(reply);

    EXPECT_EQ(m_textMessageDao->findTextMessageByTextMessageId(7), issue);
    const TextMessage readReply = m_textMessageDao->findTextMessageByTextMessageId(8);
    EXPECT_FALSE(readReply.isNull());
    EXPECT_TRUE(readReply.text().isEmpty());
    EXPECT_EQ(readReply.properties(), TextMessageProperties());

    // Both the text and the properties are stored as blobs, not as SQLite TEXT.
    EXPECT_EQ(queryText("SELECT typeof(TEXT_MESSAGE_TEXT) || ',' || typeof(PROPERTIES) FROM TEXT_MESSAGE WHERE "
                        "TEXT_MESSAGE_ID = 7"),
              QStringLiteral("blob,blob"));
    // Comparing the hex dump with the UTF-8 of the text checks the stored bytes exactly.
    EXPECT_EQ(queryText("SELECT hex(TEXT_MESSAGE_TEXT) FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = 7"),
              QString::fromLatin1(text.toUtf8().toHex().toUpper()));
    // An empty text is a zero-length blob, never NULL.
    EXPECT_EQ(queryText("SELECT typeof(TEXT_MESSAGE_TEXT) || ',' || length(TEXT_MESSAGE_TEXT) FROM TEXT_MESSAGE "
                        "WHERE TEXT_MESSAGE_ID = 8"),
              QStringLiteral("blob,0"));
    // Enums are stored as their numbers: Issue as 256 and TextMarkdown as 3.
    EXPECT_EQ(queryText("SELECT TEXT_MESSAGE_TYPE || ',' || TEXT_MARKUP_TYPE FROM TEXT_MESSAGE WHERE "
                        "TEXT_MESSAGE_ID = 7"),
              QStringLiteral("256,3"));
}

TEST_F(TextMessageDaoTest, FailedWritesThrowWithOperationAndSqliteText)
{
    insert(message(1, 1, 1));
    LogCapture log;
    // Message id 1 already exists, so the insert breaks the primary key.
    expectStorageException([this] { insert(message(1, 2, 2)); }, textMessageWhereName("insertTextMessage"),
                           QStringLiteral("constraint failed"));
    // A failing write is also logged as critical, with SQLite's error text.
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("constraint failed")));
    // Unknown creator, unknown room.
    expectStorageException([this] { insert(message(2, 9, 1)); }, textMessageWhereName("insertTextMessage"),
                           QStringLiteral("constraint failed"));
    // The update moves message 1 to room 9, which breaks the room foreign key.
    expectStorageException([this] { m_textMessageDao->updateTextMessage(message(1, 1, 9)); },
                           textMessageWhereName("updateTextMessage"), QStringLiteral("constraint failed"));
    // Failed writes leave the table as it was: message 1 is unchanged and message 2 was never
    // stored.
    EXPECT_EQ(m_textMessageDao->findTextMessageByTextMessageId(1), message(1, 1, 1));
    EXPECT_TRUE(m_textMessageDao->findTextMessageByTextMessageId(2).isNull());
    // The statements keep working after a failure.
    insert(message(2, 2, 2));
    EXPECT_EQ(m_textMessageDao->textMessageCount(), 2);
}

TEST_F(TextMessageDaoTest, UpdateReplacesTheWholeRowAndIgnoresMissingIds)
{
    insert(message(1, 1, 1));
    // Every column differs from message(1, 1, 1): user, room, parent, type, markup, text,
    // properties and both times.
    TextMessage changed(1, 2, 2, 5, TextMessageType::Meeting, TextMarkupType::TextHtml, QStringLiteral("new"),
                        TextMessageProperties(), 11, 22);
    changed.properties().setPriority(TextMessagePriority::Low);
    m_textMessageDao->updateTextMessage(changed);
    EXPECT_EQ(m_textMessageDao->findTextMessageByTextMessageId(1), changed);

    // An update or delete of a missing id is a silent no-op, not an exception.
    m_textMessageDao->updateTextMessage(message(42, 1, 1));
    m_textMessageDao->deleteTextMessageByTextMessageId(42);
    EXPECT_EQ(m_textMessageDao->selectAllTextMessageIds(), FlatSet<qint64>{1});
}

TEST_F(TextMessageDaoTest, DeletesRemoveWhatTheyNameAndNothingElse)
{
    // Room 1: 1 (user 1), 2 (user 2, reply to 1), 3 (user 1), 4 (user 2); room 2: 5 (user 1, reply to 6), 6 (user 2).
    insert(message(1, 1, 1));
    insert(message(2, 2, 1, 1));
    insert(message(3, 1, 1));
    insert(message(4, 2, 1));
    insert(message(5, 1, 2, 6));
    insert(message(6, 2, 2));

    // Deleting message 3 leaves messages 1, 2 and 4 of the same room and user alone.
    m_textMessageDao->deleteTextMessageByTextMessageId(3);
    EXPECT_EQ(m_textMessageDao->selectAllTextMessageIds(), (FlatSet<qint64>{1, 2, 4, 5, 6}));

    // A user's messages in every room, replies included.
    m_textMessageDao->deleteTextMessagesByUserId(1);
    // User 1 owned 1 and 5; 3 is already gone. Reply 2 to message 1 stays, because deletion does
    // not follow parents to their replies.
    EXPECT_EQ(m_textMessageDao->selectAllTextMessageIds(), (FlatSet<qint64>{2, 4, 6}));

    // Room 2 now holds only 6, so only 6 goes; room 1's messages 2 and 4 stay.
    m_textMessageDao->deleteTextMessagesByRoomId(2);
    EXPECT_EQ(m_textMessageDao->selectAllTextMessageIds(), (FlatSet<qint64>{2, 4}));
}

TEST_F(TextMessageDaoTest, RangeDeleteIsInclusiveAndLimitedToTheRoom)
{
    // Messages 1 to 5 are in room 1; message 6 is in room 2.
    for (qint64 id = 1; id <= 6; ++id)
        insert(message(id, 1, id <= 5 ? 1 : 2));
    struct Case
    {
        EntityIdRange range;
        FlatSet<qint64> left;
    };
    const QList<Case> cases = {
        {EntityIdRange(), {1, 2, 3, 4, 5, 6}},     // null range: 0 to 0
        {EntityIdRange(4, 2), {1, 2, 3, 4, 5, 6}}, // inverted
        {EntityIdRange(2, 3), {1, 4, 5, 6}},       // both ends
        {EntityIdRange(5, 6), {1, 4, 6}},          // 6 is in another room
    };
    // The cases run one after another on the same table, so each expected set includes the
    // deletions of the cases before it.
    for (const Case &c : cases) {
        m_textMessageDao->deleteTextMessagesByRoomIdAndTextMessageIdRange(1, c.range);
        EXPECT_EQ(m_textMessageDao->selectAllTextMessageIds(), c.left) << c.range.toString().toStdString();
    }
}

// The DAO does not delete attachments: a message they still reference cannot
// be deleted, singly or in bulk, and stays.
TEST_F(TextMessageDaoTest, MessagesWithAttachmentsCannotBeDeleted)
{
    // Only message 1 gets an attachment; message 2 has none.
    insert(message(1, 1, 1));
    insert(message(2, 1, 1));
    m_attachmentDao->insertAttachment(attachment(1, 1, 1));
    LogCapture log;
    expectStorageException([this] { m_textMessageDao->deleteTextMessageByTextMessageId(1); },
                           textMessageWhereName("deleteTextMessageByTextMessageId"), QStringLiteral("constraint failed"));
    expectStorageException([this] { m_textMessageDao->deleteTextMessagesByUserId(1); },
                           textMessageWhereName("deleteTextMessagesByUserId"), QStringLiteral("constraint failed"));
    expectStorageException([this] { m_textMessageDao->deleteTextMessagesByRoomId(1); },
                           textMessageWhereName("deleteTextMessagesByRoomId"), QStringLiteral("constraint failed"));
    expectStorageException(
        [this] { m_textMessageDao->deleteTextMessagesByRoomIdAndTextMessageIdRange(1, EntityIdRange(1, 2)); },
        textMessageWhereName("deleteTextMessagesByRoomIdAndTextMessageIdRange"), QStringLiteral("constraint failed"));
    // Every bulk delete failed as a whole: message 2, which has no attachment, is still there next
    // to message 1.
    EXPECT_EQ(m_textMessageDao->selectAllTextMessageIds(), (FlatSet<qint64>{1, 2}));

    // Once message 1's attachments are gone, the room delete removes both messages.
    m_attachmentDao->deleteAttachmentsByTextMessageId(1);
    m_textMessageDao->deleteTextMessagesByRoomId(1);
    EXPECT_EQ(m_textMessageDao->textMessageCount(), 0);
}

TEST_F(TextMessageDaoTest, SingleRecordLookups)
{
    // On an empty table each lookup returns a null message rather than throwing.
    EXPECT_TRUE(m_textMessageDao->findTextMessageByTextMessageId(1).isNull());
    EXPECT_TRUE(m_textMessageDao->lastTextMessageByUserIdAndRoomId(1, 1).isNull());
    EXPECT_TRUE(m_textMessageDao->lastTopLevelTextMessageInRoom(1).isNull());

    insert(message(1, 1, 1));
    insert(message(2, 2, 1));
    insert(message(3, 1, 1, 2)); // reply
    insert(message(4, 1, 2));
    insert(message(5, 2, 1, 1)); // reply

    // The last message of user 1 in room 1 is the highest id among that user's messages there,
    // replies included: 3 is a reply, yet it wins over 1.
    EXPECT_EQ(m_textMessageDao->lastTextMessageByUserIdAndRoomId(1, 1).textMessageId(), 3);
    EXPECT_EQ(m_textMessageDao->lastTextMessageByUserIdAndRoomId(2, 1).textMessageId(), 5);
    EXPECT_TRUE(m_textMessageDao->lastTextMessageByUserIdAndRoomId(2, 2).isNull());
    // Replies are ignored: room 1's top-level messages are 1 and 2, so the answer is 2, even
    // though reply 5 is newer.
    EXPECT_EQ(m_textMessageDao->lastTopLevelTextMessageInRoom(1).textMessageId(), 2);
    EXPECT_EQ(m_textMessageDao->lastTopLevelTextMessageInRoom(2).textMessageId(), 4);
    EXPECT_TRUE(m_textMessageDao->lastTopLevelTextMessageInRoom(3).isNull());
}

TEST_F(TextMessageDaoTest, IdSelections)
{
    EXPECT_EQ(m_textMessageDao->selectAllTextMessageIds(), FlatSet<qint64>());
    EXPECT_EQ(m_textMessageDao->textMessageCount(), 0);
    insert(message(3, 1, 1));
    insert(message(1, 2, 1));
    // Parent 9 does not exist, yet the insert succeeds because the parent column has no foreign
    // key.
    insert(message(2, 1, 2, 9));
    insert(message(4, 1, 1, 3));
    EXPECT_EQ(m_textMessageDao->selectAllTextMessageIds(), (FlatSet<qint64>{1, 2, 3, 4}));
    // User 1 owns 2 in room 2 and 3 and 4 in room 1, so the selection spans rooms.
    EXPECT_EQ(m_textMessageDao->selectTextMessageIdsByUserId(1), (FlatSet<qint64>{2, 3, 4}));
    EXPECT_EQ(m_textMessageDao->selectTextMessageIdsByUserId(3), FlatSet<qint64>());
    EXPECT_EQ(m_textMessageDao->selectTextMessageIdsByUserIdAndRoomId(1, 1), (FlatSet<qint64>{3, 4}));
    EXPECT_EQ(m_textMessageDao->selectTextMessageIdsByUserIdAndRoomId(2, 2), FlatSet<qint64>());
    EXPECT_EQ(m_textMessageDao->textMessageCount(), 4);
}

TEST_F(TextMessageDaoTest, SelectionsByIdListsAreBuiltAtRunTime)
{
    // Issues sit in rooms 1, 3 and 2 (ids 1, 3 and 5), and a meeting sits in room 1, so type and
    // room must both filter.
    TextMessage issue1 = message(1, 1, 1);
    issue1.setTextMessageType(TextMessageType::Issue);
    TextMessage issue3 = message(3, 1, 3);
    issue3.setTextMessageType(TextMessageType::Issue);
    TextMessage meeting = message(4, 1, 1);
    meeting.setTextMessageType(TextMessageType::Meeting);
    insert(issue1);
    insert(message(2, 1, 1));
    insert(issue3);
    insert(meeting);
    TextMessage issue5 = message(5, 1, 2);
    issue5.setTextMessageType(TextMessageType::Issue);
    insert(issue5);
    // Commits the inserts and clears the trace, so that the check at the end sees only the
    // statements of the reads below.
    ASSERT_TRUE(finishPass(automator()));
    m_trace->clear();

    const TextMessageSet issues =
        m_textMessageDao->selectTextMessagesByRoomIdsAndTextMessageType(FlatSet<qint64>{3, 1}, TextMessageType::Issue);
    EXPECT_EQ(idsOf(issues), (QList<qint64>{1, 3}));
    EXPECT_EQ(issues.at(1), issue3);
    EXPECT_EQ(idsOf(m_textMessageDao->selectTextMessagesByRoomIdsAndTextMessageType(FlatSet<qint64>{1},
                                                                                    TextMessageType::Meeting)),
              QList<qint64>{4});
    // An empty room set yields an empty result, not an error, even though its SQL contains the
    // list IN ().
    EXPECT_TRUE(m_textMessageDao->selectTextMessagesByRoomIdsAndTextMessageType({}, TextMessageType::Issue).isEmpty());

    // Id 99 does not exist and is simply missing from the result; ids come back ascending, not in
    // the order given.
    EXPECT_EQ(idsOf(m_textMessageDao->selectTextMessagesByTextMessageIds(FlatSet<qint64>{5, 2, 99})),
              (QList<qint64>{2, 5}));
    EXPECT_TRUE(m_textMessageDao->selectTextMessagesByTextMessageIds({}).isEmpty());

    // The IN lists are written into the SQL text itself, in ascending order, rather than bound as
    // parameters.
    EXPECT_EQ(dataStatements(),
              (QStringList{
                  "SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID IN (1,3) AND TEXT_MESSAGE_TYPE = 256 ORDER BY "
                  "TEXT_MESSAGE_ID ASC",
                  "SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID IN (1) AND TEXT_MESSAGE_TYPE = 512 ORDER BY "
                  "TEXT_MESSAGE_ID ASC",
                  "SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID IN () AND TEXT_MESSAGE_TYPE = 256 ORDER BY "
                  "TEXT_MESSAGE_ID ASC",
                  "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID IN (2,5,99) ORDER BY TEXT_MESSAGE_ID ASC",
                  "SELECT * FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID IN () ORDER BY TEXT_MESSAGE_ID ASC",
              }));
    // None of these id-list reads opened a transaction.
    EXPECT_EQ(begins(), 0);
}

// Room 1 holds top-level messages 1, 2, 4, 7, 9 and replies 3, 5 (to 2),
// 6 (to 4) and 8 (to 2); room 2 holds 10 and 11 (reply to 10).
class TextMessagePagingTest : public TextMessageDaoTest
{
protected:
    void SetUp() override
    {
        TextMessageDaoTest::SetUp();
        const QList<std::pair<qint64, qint64>> room1 = {{1, 0}, {2, 0}, {3, 2}, {4, 0}, {5, 2},
                                                         {6, 4}, {7, 0}, {8, 2}, {9, 0}};
        for (const auto &[id, parent] : room1)
            insert(message(id, 1 + id % 2, 1, parent));
        insert(message(10, 1, 2));
        insert(message(11, 1, 2, 10));
    }
};

TEST_F(TextMessagePagingTest, LatestMessagesAreTheNewestOfTheRoomInAscendingOrder)
{
    struct Case
    {
        qint64 afterId;
        int limit;
        QList<qint64> ids;
    };
    // afterId is an exclusive lower bound. The page holds the newest limit messages above it,
    // replies included, in ascending order: {0, 3} takes the newest three of 1 to 9, which are 7,
    // 8 and 9, and {7, 1} takes 9 of 8 and 9.
    const QList<Case> cases = {
        {0, 3, {7, 8, 9}},
        {0, 100, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {5, 100, {6, 7, 8, 9}},
        {7, 1, {9}},
        {9, 10, {}},
        {100, 10, {}},
        {0, 0, {}},
        // SQLite would read a negative LIMIT as no limit at all.
        {0, -1, {}},
    };
    for (const Case &c : cases) {
        const TextMessageSet page = m_textMessageDao->selectLatestTextMessagesInRoom(1, c.afterId, c.limit, kUnbounded);
        EXPECT_EQ(idsOf(page), c.ids) << "after " << c.afterId << ", limit " << c.limit;
    }
    // The page holds whole records, so the second entry of the newest two equals the inserted
    // message 9.
    EXPECT_EQ(m_textMessageDao->selectLatestTextMessagesInRoom(1, 0, 2, kUnbounded).at(1), message(9, 2, 1));
}

TEST_F(TextMessagePagingTest, PreviousAndNextPageAmongMessagesOfOneParent)
{
    struct Case
    {
        bool next;
        qint64 parentId;
        qint64 anchorId;
        int limit;
        QList<qint64> ids;
    };
    // Previous reads children of parentId below an exclusive anchor and keeps the nearest limit in
    // ascending order: top-level below 9 are 1, 2, 4 and 7, so limit 2 gives 4 and 7. Next reads
    // above the anchor from the nearest up: top-level above 1 with limit 2 gives 2 and 4. Parent 4
    // with anchor 6 is empty because 6 itself is excluded.
    const QList<Case> cases = {
        {false, 0, 9, 2, {4, 7}},
        {false, 0, 9, 10, {1, 2, 4, 7}},
        {false, 0, 1, 10, {}},
        {false, 2, 100, 10, {3, 5, 8}},
        {false, 2, 8, 1, {5}},
        {false, 4, 6, 10, {}},
        {false, 0, 9, -5, {}},
        {true, 0, 1, 2, {2, 4}},
        {true, 0, 4, 10, {7, 9}},
        {true, 0, 9, 10, {}},
        {true, 2, 0, 2, {3, 5}},
        {true, 2, 3, 10, {5, 8}},
        {true, 10, 0, 10, {}}, // another room's parent
        {true, 0, 0, 0, {}},
        {true, 0, 0, -1, {}},
    };
    for (const Case &c : cases) {
        const TextMessageSet page = c.next
            ? m_textMessageDao->selectNextTextMessagesInRoom(1, c.parentId, c.anchorId, c.limit, kUnbounded)
            : m_textMessageDao->selectPreviousTextMessagesInRoom(1, c.parentId, c.anchorId, c.limit, kUnbounded);
        EXPECT_EQ(idsOf(page), c.ids) << (c.next ? "next" : "previous") << ", parent " << c.parentId
                                      << ", anchor " << c.anchorId << ", limit " << c.limit;
    }
}

// The window reader reads, on another thread, exactly the windows the DAO
// reads (whole records, limits and budgets alike), rows of the pass not
// committed yet included; once closed, it refuses to read.
TEST_F(TextMessagePagingTest, TheWindowReaderReadsTheDaosWindowsOnAnotherThread)
{
    // Not committed: the reader shares the connection, and sees the pass.
    insert(message(12, 1, 1, 0, QString(3000, QLatin1Char('x'))));
    ASSERT_TRUE(automator()->isTransactionOpen());
    // The reader is built on the DAO's own database handle, which is why it sees the pass's
    // uncommitted row.
    storage_impl::TextMessageWindowReaderImpl reader(m_database->handle());
    enum Kind { Latest, Previous, Next };
    struct Case
    {
        Kind kind;
        qint64 parentId;
        qint64 anchorId;
        int limit;
        qint64 maxBytes;
    };
    const QList<Case> cases = {
        {Latest, 0, 0, 100, kUnbounded},  {Latest, 0, 5, 3, kUnbounded},   {Latest, 0, 0, -1, kUnbounded},
        {Latest, 0, 0, 100, 100},         {Previous, 0, 9, 2, kUnbounded}, {Previous, 2, 100, 10, kUnbounded},
        {Previous, 0, 9, -5, kUnbounded}, {Next, 0, 1, 10, kUnbounded},    {Next, 2, 0, 2, 10},
    };
    for (const Case &c : cases) {
        // Generic lambda, so the same case runs against the reader and the DAO, which expose the
        // same three methods; Next breaks out of the switch into the final return.
        const auto read = [&](auto &source) {
            switch (c.kind) {
            case Latest:
                return source.selectLatestTextMessagesInRoom(1, c.anchorId, c.limit, c.maxBytes);
            case Previous:
                return source.selectPreviousTextMessagesInRoom(1, c.parentId, c.anchorId, c.limit, c.maxBytes);
            case Next:
                break;
            }
            return source.selectNextTextMessagesInRoom(1, c.parentId, c.anchorId, c.limit, c.maxBytes);
        };
        TextMessageSet offThread;
        // Runs the reader on a new thread while the DAO reads on this one; the results are
        // compared after wait, which allows up to 60 seconds.
        std::unique_ptr<QThread> thread(QThread::create([&] { offThread = read(reader); }));
        thread->start();
        ASSERT_TRUE(thread->wait(60000));
        EXPECT_EQ(offThread.textMessages(), read(*m_textMessageDao).textMessages())
            << "kind " << c.kind << ", parent " << c.parentId << ", anchor " << c.anchorId << ", limit " << c.limit
            << ", bytes " << c.maxBytes;
    }
    // Message 12 is newer than 9 and still uncommitted, yet the reader returns it.
    EXPECT_EQ(idsOf(reader.selectLatestTextMessagesInRoom(1, 9, 10, kUnbounded)), (QList<qint64>{12}));

    reader.close();
    // After close every read throws StorageException.
    EXPECT_THROW(reader.selectLatestTextMessagesInRoom(1, 0, 10, kUnbounded), StorageException);
}

// Room 3 holds top-level messages 20 to 25 with texts of 100 to 600
// characters and reply 26 (to 22).
TEST_F(TextMessageDaoTest, WindowsStopReadingAfterTheMessageThatPassesTheirBudget)
{
    QMap<qint64, qint64> bytes;
    for (qint64 id = 20; id <= 25; ++id) {
        // Texts grow by 100 characters per id: 20 has 100 and 25 has 600.
        const TextMessage textMessage = message(id, 1, 3, 0, QString(100 * (id - 19), QLatin1Char('x')));
        insert(textMessage);
        bytes.insert(id, TextMessageWindowBudget::bytesOf(textMessage));
    }
    const TextMessage reply = message(26, 1, 3, 22, QString(1000, QLatin1Char('y')));
    insert(reply);
    bytes.insert(26, TextMessageWindowBudget::bytesOf(reply));
    // Checks that the measure counts at least one byte per character, which the budget cases below
    // rely on.
    ASSERT_GE(bytes.value(20), 100);

    enum Window { Latest, Previous, Next };
    struct Case
    {
        const char *name;
        Window window;
        int limit;
        TextMessageWindowBudget budget;
        QList<qint64> ids;
    };
    // A form that sends each message in ten times its bytes.
    const TextMessageWindowBudget::Measure tenfold = [](const TextMessage &textMessage) {
        return 10 * TextMessageWindowBudget::bytesOf(textMessage);
    };
    // newestTwo lets the Previous window fit 25 and 24 exactly; oldestTwo does the same for 20 and
    // 21 in the Next window.
    const qint64 newestTwo = bytes.value(25) + bytes.value(24);
    const qint64 oldestTwo = bytes.value(20) + bytes.value(21);
    // The rule traced by these cases: messages are taken nearest first while the running total
    // stays within the budget, and the first one that passes it is still taken and ends the
    // window. With oldestTwo - 1, 20 fits, 21 passes and ends it. With a budget of 0, the nearest
    // still comes. A limit of 0 reads nothing at all.
    const QList<Case> cases = {
        {"latest, unbounded", Latest, 10, kUnbounded, {20, 21, 22, 23, 24, 25, 26}},
        {"latest, two fit exactly: the third passes and ends it",
         Latest,
         10,
         bytes.value(26) + bytes.value(25),
         {24, 25, 26}},
        {"latest, the limit comes first", Latest, 2, kUnbounded, {25, 26}},
        {"previous, two fit exactly", Previous, 10, newestTwo, {23, 24, 25}},
        {"previous, one byte short of two", Previous, 10, newestTwo - 1, {24, 25}},
        {"previous, nothing fits: the nearest still comes", Previous, 10, 0, {25}},
        {"previous, a negative budget", Previous, 10, -1, {25}},
        {"next, two fit exactly", Next, 10, oldestTwo, {20, 21, 22}},
        {"next, one byte short of two", Next, 10, oldestTwo - 1, {20, 21}},
        {"next, unbounded", Next, 10, kUnbounded, {20, 21, 22, 23, 24, 25}},
        {"next, a limit of 0 reads nothing", Next, 0, 0, {}},
        {"latest, counted by a measure of its own: the budget of two holds none of them",
         Latest,
         10,
         TextMessageWindowBudget(bytes.value(26) + bytes.value(25), tenfold),
         {26}},
        {"next, counted by a measure of its own: two fit exactly", Next, 10, {10 * oldestTwo, tenfold}, {20, 21, 22}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Latest reads the whole room, replies included, which is why reply 26 appears. Previous
        // (anchor 100) and Next (anchor 0) read only top-level messages, parent 0, so 26 never
        // appears there.
        const TextMessageSet window = c.window == Latest
            ? m_textMessageDao->selectLatestTextMessagesInRoom(3, 0, c.limit, c.budget)
            : c.window == Previous ? m_textMessageDao->selectPreviousTextMessagesInRoom(3, 0, 100, c.limit, c.budget)
                                   : m_textMessageDao->selectNextTextMessagesInRoom(3, 0, 0, c.limit, c.budget);
        EXPECT_EQ(idsOf(window), c.ids);
    }
}

// A room of forty texts of 3.9 MiB: a window of all forty within a budget of
// 16 MiB reads four that fit and the fifth that passes it, not 156 MiB.
TEST_F(TextMessageDaoTest, AWindowOfLargeTextsReadsAboutItsBudget)
{
    // Each text is 3900 KiB of one-byte characters. Four of them, 15600 KiB, stay within 16 MiB
    // (16384 KiB); five, 19500 KiB, pass it.
    const QString text(3900 * 1024, QLatin1Char('t'));
    for (qint64 id = 1; id <= 40; ++id)
        insert(message(id, 1, 1, 0, text));
    constexpr qint64 kBudget = 16 * 1024 * 1024;
    const auto totalBytes = [](const TextMessageSet &window) {
        qint64 total = 0;
        for (const TextMessage &textMessage : window)
            total += TextMessageWindowBudget::bytesOf(textMessage);
        return total;
    };
    const TextMessageSet latest = m_textMessageDao->selectLatestTextMessagesInRoom(1, 0, 40, kBudget);
    EXPECT_EQ(idsOf(latest), (QList<qint64>{36, 37, 38, 39, 40}));
    // Anchor 41 is above every id, so the Previous window matches the Latest one.
    const TextMessageSet previous = m_textMessageDao->selectPreviousTextMessagesInRoom(1, 0, 41, 40, kBudget);
    EXPECT_EQ(idsOf(previous), idsOf(latest));
    const TextMessageSet next = m_textMessageDao->selectNextTextMessagesInRoom(1, 0, 0, 40, kBudget);
    EXPECT_EQ(idsOf(next), (QList<qint64>{1, 2, 3, 4, 5}));
    for (const TextMessageSet &window : {latest, previous, next}) {
        // All texts are equal, so the size of the first message stands for the one that passed the
        // budget; the total never exceeds the budget plus one message.
        EXPECT_LE(totalBytes(window), kBudget + TextMessageWindowBudget::bytesOf(window.at(0)));
        // The message that passes the budget still comes whole, with its text in full, not cut.
        EXPECT_EQ(window.at(0).text(), text);
    }
}

// Messages by id are read only from the rooms given, and within the budget
// from the lowest id: a client's list of ids of long texts reads about one
// answer's worth, and never a message of a room it does not see.
TEST_F(TextMessageDaoTest, MessagesByIdsAreReadFromTheirRoomsWithinTheBudget)
{
    const QString text(3900 * 1024, QLatin1Char('t'));
    FlatSet<qint64> all;
    for (qint64 id = 1; id <= 12; ++id) {
        // Ids divisible by three (3, 6, 9 and 12) go to room 2; the rest go to room 1.
        insert(message(id, 1, id % 3 == 0 ? 2 : 1, 0, text));
        all.insert(id);
    }
    constexpr qint64 kAll = TextMessageWindowBudget::kUnbounded;
    // Two texts of 3900 KiB, 7800 KiB in all, fit in 8 MiB (8192 KiB); a third passes the budget
    // and ends the read.
    constexpr qint64 kBudget = 8 * 1024 * 1024;
    struct Case
    {
        const char *name;
        FlatSet<qint64> ids;
        FlatSet<qint64> roomIds;
        qint64 maxBytes;
        QList<qint64> expected;
    };
    const Case cases[] = {
        {"both rooms, unbounded", all, {1, 2}, kAll, idsOf(m_textMessageDao->selectTextMessagesByTextMessageIds(all))},
        {"one room, unbounded", all, {1}, kAll, {1, 2, 4, 5, 7, 8, 10, 11}},
        {"two fit, the third passes the budget", all, {1}, kBudget, {1, 2, 4}},
        {"only the room's messages count", all, {2}, kBudget, {3, 6, 9}},
        {"a room that holds none of them", all, {3}, kAll, {}},
        {"no room", all, {}, kAll, {}},
        {"ids of nothing", {99, 100}, {1, 2}, kAll, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(m_textMessageDao->selectTextMessagesByTextMessageIdsInRooms(c.ids, c.roomIds, c.maxBytes)),
                  c.expected);
    }
}

TEST_F(TextMessageDaoTest, TopLevelIdRangeOfCreationTimes)
{
    // Top-level messages 1, 2, 4, 5 created at 100, 200, 400, 500; reply 3 at 300.
    insert(message(1, 1, 1, 0, QString(), 100));
    insert(message(2, 1, 1, 0, QString(), 200));
    insert(message(3, 1, 1, 2, QString(), 300));
    insert(message(4, 1, 1, 0, QString(), 400));
    insert(message(5, 1, 1, 0, QString(), 500));
    // Message 6 is in room 2, so its time of 250 must not affect room 1's answers.
    insert(message(6, 1, 2, 0, QString(), 250));
    struct Case
    {
        qint64 start;
        qint64 end;
        EntityIdRange expected;
    };
    // The start is inclusive and the end exclusive. first is the lowest top-level id created at or
    // after the start, and last is the highest one created before the end. For 250 to 350 those
    // are 4 (at 400) and 2 (at 200), so the range comes back inverted rather than null.
    const QList<Case> cases = {
        {100, 501, EntityIdRange(1, 5)},
        {100, 500, EntityIdRange(1, 4)}, // the end is excluded
        {150, 450, EntityIdRange(2, 4)},
        {250, 350, EntityIdRange(4, 2)}, // only the reply in between: an inverted range
        {501, 1000, EntityIdRange()},    // nothing at or after the start
        {0, 100, EntityIdRange()},       // nothing before the end
    };
    for (const Case &c : cases) {
        const EntityIdRange range =
            m_textMessageDao->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(1, TimeRange(c.start, c.end));
        EXPECT_EQ(range.isNull(), c.expected.isNull()) << c.start << ".." << c.end;
        EXPECT_EQ(range.firstEntityId(), c.expected.firstEntityId()) << c.start << ".." << c.end;
        EXPECT_EQ(range.lastEntityId(), c.expected.lastEntityId()) << c.start << ".." << c.end;
    }
    // A room without messages yields a null range.
    EXPECT_TRUE(m_textMessageDao->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(3, TimeRange(0, 1000))
                    .isNull());
}

TEST_F(TextMessageDaoTest, UnknownTypeNumbersReadAsDefaultsWithALog)
{
    insert(message(1, 1, 1));
    // Writes numbers that match no type and no markup straight into the row, past the DAO.
    exec("UPDATE TEXT_MESSAGE SET TEXT_MESSAGE_TYPE = 7, TEXT_MARKUP_TYPE = 99");
    LogCapture log;
    const TextMessage textMessage = m_textMessageDao->findTextMessageByTextMessageId(1);
    EXPECT_EQ(textMessage.textMessageType(), TextMessageType::Regular);
    EXPECT_EQ(textMessage.textMarkupType(), TextMarkupType::TextPlain);
    // Each unknown number is logged once as it falls back to its default, so two entries.
    EXPECT_EQ(log.count(QStringLiteral("Unexpected value:")), 2);
}

// Reads open no transaction; the writes of a pass share one.
TEST_F(TextMessageDaoTest, OnlyWritesOpenThePassTransaction)
{
    insert(message(1, 1, 1));
    insert(message(2, 1, 1, 1));
    // Commits the setup inserts and clears the trace, so that begins() counts only what follows.
    ASSERT_TRUE(finishPass(automator()));
    m_trace->clear();

    m_textMessageDao->findTextMessageByTextMessageId(1);
    m_textMessageDao->lastTextMessageByUserIdAndRoomId(1, 1);
    m_textMessageDao->lastTopLevelTextMessageInRoom(1);
    m_textMessageDao->selectAllTextMessageIds();
    m_textMessageDao->selectTextMessageIdsByUserId(1);
    m_textMessageDao->selectTextMessageIdsByUserIdAndRoomId(1, 1);
    m_textMessageDao->selectLatestTextMessagesInRoom(1, 0, 10, kUnbounded);
    m_textMessageDao->selectPreviousTextMessagesInRoom(1, 0, 10, 10, kUnbounded);
    m_textMessageDao->selectNextTextMessagesInRoom(1, 0, 0, 10, kUnbounded);
    m_textMessageDao->textMessageCount();
    m_textMessageDao->topLevelTextMessageIdRangeByRoomIdAndCreatedTimeRange(1, TimeRange(0, 10000));
    // None of the eleven reads began a transaction.
    EXPECT_EQ(begins(), 0);

    insert(message(3, 1, 1));
    m_textMessageDao->updateTextMessage(message(3, 2, 1));
    m_textMessageDao->deleteTextMessageByTextMessageId(2);
    // An insert, an update and a delete in one pass began a single transaction between them.
    EXPECT_EQ(begins(), 1);
    ASSERT_TRUE(finishPass(automator()));
    // Finishing the pass commits that one transaction exactly once.
    EXPECT_EQ(m_trace->count(QStringLiteral("COMMIT")), 1);
}

} // namespace
