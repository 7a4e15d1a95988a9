/*
 * Checks the read-state side of the text message DAO: unread summaries per user, setting read
 * timestamps by id or for a whole room, and the id-to-last-modified maps and paged summary
 * checksum. The fixture sets up users, rooms and memberships. insertReadBy writes messages whose
 * properties already hold read timestamps, and readTimestamps reads them back through the DAO.
 * expectedChecksum rebuilds the checksum from explicitly listed pages for comparison. Tests that
 * look at statements or transaction begins first finish the pending pass and clear the trace.
 */
#include "log_capture.h"
#include "../message_dao_fixture.h"

#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QtEndian>

#include <gtest/gtest.h>

using namespace storage_test;

namespace {

using RoomToIds = QMap<qint64, QList<qint64>>;

QByteArray readStateSha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Encodes a value as 8 little-endian bytes, the layout each id and time takes in the checksum
// input.
QByteArray int64LittleEndian(qint64 value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The summary checksum computed by hand: SHA-1 over the pages' SHA-1s, each
// page hashing id and last-modified time of its entries.
QByteArray expectedChecksum(const QList<QList<std::pair<qint64, qint64>>> &pages)
{
    // Each page's entries are concatenated as id then time, 8 bytes each, and hashed. The page
    // digests are concatenated in page order and hashed once more, so an empty page list hashes
    // zero bytes.
    QByteArray pageChecksums;
    for (const auto &page : pages) {
        QByteArray entries;
        for (const auto &[id, lastModified] : page)
            entries += int64LittleEndian(id) + int64LittleEndian(lastModified);
        pageChecksums += readStateSha1(entries);
    }
    return readStateSha1(pageChecksums);
}

// Users 1 to 3 and rooms 1 to 3. User 1 is a member of rooms 1 and 2, user 2
// of room 1, user 3 of nothing.
class TextMessageReadStateTest : public MessageDaoTest
{
protected:
    void SetUp() override
    {
        MessageDaoTest::SetUp();
        for (qint64 id = 1; id <= 3; ++id) {
            addUser(id);
            addRoom(id);
        }
        // Memberships decide which rooms an unread summary looks at.
        addMember(1, 1);
        addMember(1, 2);
        addMember(2, 1);
    }

    // A message whose read timestamps hold the given readers (read at 50).
    void insertReadBy(qint64 id, qint64 userId, qint64 roomId, const QList<qint64> &readers, qint64 parentId = 0)
    {
        // Every reader gets the same timestamp, 50, so later assertions can tell old marks from
        // new ones.
        TextMessage textMessage = message(id, userId, roomId, parentId);
        for (const qint64 reader : readers)
            textMessage.properties().textMessageReadTimestamps().insert(reader, 50);
        insert(textMessage);
    }

    // Reads through the DAO, so it shows what the stored properties decode to.
    TextMessageReadTimestamps readTimestamps(qint64 textMessageId)
    {
        return m_textMessageDao->findTextMessageByTextMessageId(textMessageId)
            .properties()
            .textMessageReadTimestamps();
    }
};

TEST_F(TextMessageReadStateTest, UnreadSummaryListsUnreadMessagesOfTheUsersRooms)
{
    insertReadBy(1, 1, 1, {1});    // read by its creator
    insertReadBy(2, 1, 1, {});     // the creator's own message, not marked: unread
    insertReadBy(3, 2, 1, {2});    // unread for user 1
    insertReadBy(4, 2, 1, {}, 3);  // a reply, unread for both
    insertReadBy(5, 2, 2, {1, 2}); // room 2: everything read by user 1
    insertReadBy(6, 2, 3, {});     // room 3: user 1 is no member

    // User 1 sees room 1 only. Message 1 is read, 2 is its own unmarked message, and 3 and the
    // reply 4 are unread. Room 2 is fully read, and room 3 lies outside its memberships.
    const UnreadTextMessagesSummary summary1 = m_textMessageDao->unreadTextMessagesSummaryByUserId(1);
    EXPECT_FALSE(summary1.isNull());
    EXPECT_EQ(summary1.userId(), 1);
    EXPECT_EQ(summary1.roomIdToUnreadTextMessageIds(), (RoomToIds{{1, {2, 3, 4}}}));

    // User 2 has read only message 3, so 1, 2 and 4 stay unread in room 1, its only room.
    EXPECT_EQ(m_textMessageDao->unreadTextMessagesSummaryByUserId(2).roomIdToUnreadTextMessageIds(),
              (RoomToIds{{1, {1, 2, 4}}}));

    for (const qint64 userId : {3, 99}) { // no memberships; no user at all
        const UnreadTextMessagesSummary summary = m_textMessageDao->unreadTextMessagesSummaryByUserId(userId);
        // Both still get a non-null summary that carries their id.
        EXPECT_FALSE(summary.isNull());
        EXPECT_EQ(summary.userId(), userId);
        EXPECT_TRUE(summary.roomIdToUnreadTextMessageIds().isEmpty());
    }
}

// A properties blob that does not decode counts as unread for everybody, and
// marking it read writes well-formed properties back.
TEST_F(TextMessageReadStateTest, DamagedPropertiesCountAsUnread)
{
    insertReadBy(1, 1, 1, {1});
    // Replaces every row's properties with bytes that do not decode.
    exec("UPDATE TEXT_MESSAGE SET PROPERTIES = x'ff00ff'");
    LogCapture log;
    EXPECT_EQ(m_textMessageDao->unreadTextMessagesSummaryByUserId(1).roomIdToUnreadTextMessageIds(),
              (RoomToIds{{1, {1}}}));
    // Marking returns the one id it marked and stores a timestamp that reads back; afterwards
    // nothing is unread.
    EXPECT_EQ(m_textMessageDao->setReadTimestampsForUnreadTextMessagesInRoom(1, 1, 70), FlatSet<qint64>{1});
    EXPECT_EQ(readTimestamps(1).value(1), 70);
    EXPECT_TRUE(m_textMessageDao->unreadTextMessagesSummaryByUserId(1).roomIdToUnreadTextMessageIds().isEmpty());
}

TEST_F(TextMessageReadStateTest, SettingReadTimestampsAddsOrReplacesTheUsersEntryOnly)
{
    insertReadBy(1, 1, 1, {2});
    insertReadBy(2, 1, 1, {1, 2});
    insertReadBy(3, 1, 1, {});
    // Kept so the test can check later that only the read timestamps of message 2 changed.
    const TextMessage before = m_textMessageDao->findTextMessageByTextMessageId(2);
    ASSERT_TRUE(finishPass(automator()));
    m_trace->clear();

    // With an empty id set, not a single statement is traced.
    m_textMessageDao->setTextMessageReadTimestampsByTextMessageIds({}, 1, 900);
    EXPECT_TRUE(m_trace->statements().isEmpty()) << "an empty set writes nothing";

    // Each id, including the missing 77, costs one properties select and one update, and all of
    // them run inside one transaction. Id 77 matches no row and does not create one.
    m_textMessageDao->setTextMessageReadTimestampsByTextMessageIds(FlatSet<qint64>{1, 2, 77}, 1, 900);
    const QString select = QStringLiteral("SELECT PROPERTIES FROM TEXT_MESSAGE WHERE TEXT_MESSAGE_ID = ?");
    const QString update = QStringLiteral("UPDATE TEXT_MESSAGE SET PROPERTIES = ? WHERE TEXT_MESSAGE_ID = ?");
    const QStringList perId = {select, update};
    EXPECT_EQ(dataStatements(), perId + perId + perId);
    EXPECT_EQ(begins(), 1);

    // User 1's entry is added to message 1 and replaced on message 2 (50 becomes 900). User 2's
    // entries keep 50, and message 3, not named, stays empty.
    EXPECT_EQ(readTimestamps(1).map(), (QMap<qint64, qint64>{{1, 900}, {2, 50}}));
    EXPECT_EQ(readTimestamps(2).map(), (QMap<qint64, qint64>{{1, 900}, {2, 50}}));
    EXPECT_TRUE(readTimestamps(3).isEmpty());
    EXPECT_TRUE(m_textMessageDao->findTextMessageByTextMessageId(77).isNull());

    // Nothing but the read timestamps changed.
    TextMessage expected = before;
    expected.properties().textMessageReadTimestamps().insert(1, 900);
    EXPECT_EQ(m_textMessageDao->findTextMessageByTextMessageId(2), expected);
}

TEST_F(TextMessageReadStateTest, MarkingARoomReadReturnsWhatWasUnread)
{
    // Message 1 is already read by user 1; message 2, the reply 3, and message 4 in room 2 are
    // not.
    insertReadBy(1, 1, 1, {1});
    insertReadBy(2, 2, 1, {2});
    insertReadBy(3, 1, 1, {}, 2);
    insertReadBy(4, 2, 2, {});
    ASSERT_TRUE(finishPass(automator()));
    m_trace->clear();

    // Only the unread messages of the given room are marked, and exactly those ids are returned.
    EXPECT_EQ(m_textMessageDao->setReadTimestampsForUnreadTextMessagesInRoom(1, 1, 800), (FlatSet<qint64>{2, 3}));
    EXPECT_EQ(readTimestamps(1).value(1), 50) << "already read: left alone";
    EXPECT_EQ(readTimestamps(2).value(1), 800);
    EXPECT_EQ(readTimestamps(3).value(1), 800);
    EXPECT_FALSE(readTimestamps(4).contains(1)) << "another room";
    // The room's messages are first read by one id-ordered select of ids and properties.
    EXPECT_EQ(dataStatements().constFirst(),
              QStringLiteral("SELECT TEXT_MESSAGE_ID, PROPERTIES FROM TEXT_MESSAGE WHERE ROOM_ID = ? ORDER BY "
                             "TEXT_MESSAGE_ID ASC"));
    ASSERT_TRUE(finishPass(automator()));
    m_trace->clear();

    // A second marking finds nothing unread, returns an empty set and begins no transaction. Room
    // 3, which holds no messages, also returns an empty set.
    EXPECT_EQ(m_textMessageDao->setReadTimestampsForUnreadTextMessagesInRoom(1, 1, 900), FlatSet<qint64>());
    EXPECT_EQ(readTimestamps(2).value(1), 800);
    EXPECT_EQ(begins(), 0) << "nothing left to mark: nothing written";
    EXPECT_EQ(m_textMessageDao->setReadTimestampsForUnreadTextMessagesInRoom(3, 1, 900), FlatSet<qint64>());
}

// Read state lives in the properties; last-modified times, and with them the
// maps and checksums that clients synchronise with, stay as they were.
TEST_F(TextMessageReadStateTest, MarkingReadLeavesMapsAndChecksumsUnchanged)
{
    // Messages 1 to 5 in room 1, created alternately by users 2 and 1, with none read.
    for (qint64 id = 1; id <= 5; ++id)
        insertReadBy(id, 1 + id % 2, 1, {});
    const EntityIdToLastModifiedMap map = m_textMessageDao->textMessageIdToLastModifiedMap(1);
    const EntityIdToLastModifiedMap subMap = m_textMessageDao->textMessageIdToLastModifiedMap(1, EntityIdRange(2, 4));
    const QByteArray checksum = m_textMessageDao->textMessageSummaryChecksum(1, 2);

    // Marks through both entry points; neither may change last-modified times.
    m_textMessageDao->setTextMessageReadTimestampsByTextMessageIds(FlatSet<qint64>{1, 3}, 2, 1234);
    m_textMessageDao->setReadTimestampsForUnreadTextMessagesInRoom(1, 1, 5678);

    EXPECT_EQ(m_textMessageDao->textMessageIdToLastModifiedMap(1), map);
    EXPECT_EQ(m_textMessageDao->textMessageIdToLastModifiedMap(1, EntityIdRange(2, 4)), subMap);
    EXPECT_EQ(m_textMessageDao->textMessageSummaryChecksum(1, 2), checksum);
}

// A failure part-way through a marking undoes the marks that call has
// written; the pass's other writes stay and are committed.
TEST_F(TextMessageReadStateTest, MarkingIsAllOrNothing)
{
    // Three messages in room 1 that user 1 has not read.
    for (qint64 id = 1; id <= 3; ++id)
        insertReadBy(id, 1, 1, {});
    // RAISE(ABORT) fails any properties update of message 2 with a constraint error. Ids are
    // handled in ascending order, so message 1 has already been written in the same call when the
    // failure occurs.
    exec("CREATE TEMP TRIGGER REFUSE_MARK BEFORE UPDATE OF PROPERTIES ON TEXT_MESSAGE WHEN NEW.TEXT_MESSAGE_ID = 2 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    LogCapture log;
    expectStorageException(
        [this] { m_textMessageDao->setTextMessageReadTimestampsByTextMessageIds(FlatSet<qint64>{1, 2, 3}, 1, 900); },
        QStringLiteral("storage_impl::TextMessageDaoImpl::setTextMessageReadTimestampsByTextMessageIds"),
        QStringLiteral("constraint failed"));
    // The room marking reports the by-ids operation name, so its failure surfaces through that
    // method.
    expectStorageException(
        [this] { m_textMessageDao->setReadTimestampsForUnreadTextMessagesInRoom(1, 1, 900); },
        QStringLiteral("storage_impl::TextMessageDaoImpl::setTextMessageReadTimestampsByTextMessageIds"),
        QStringLiteral("constraint failed"));
    // The mark on message 1 from each failed call has been undone.
    for (qint64 id = 1; id <= 3; ++id)
        EXPECT_FALSE(readTimestamps(id).contains(1)) << id;

    exec("DROP TRIGGER REFUSE_MARK");
    // With the trigger gone, all three are marked. Finishing the pass and counting through a
    // second connection shows the rows are committed to the file.
    EXPECT_EQ(m_textMessageDao->setReadTimestampsForUnreadTextMessagesInRoom(1, 1, 900), (FlatSet<qint64>{1, 2, 3}));
    ASSERT_TRUE(finishPass(automator()));
    SQLiteDatabase reader(m_file.path());
    EXPECT_EQ(queryInt(&reader, "SELECT COUNT(*) FROM TEXT_MESSAGE"), 3);
    EXPECT_TRUE(m_textMessageDao->unreadTextMessagesSummaryByUserId(1).roomIdToUnreadTextMessageIds().isEmpty());
}

TEST_F(TextMessageReadStateTest, IdToLastModifiedMaps)
{
    EXPECT_TRUE(m_textMessageDao->textMessageIdToLastModifiedMap(1).isEmpty());
    // Inserted out of id order: message 2 is in room 2, message 5 is a reply to 3, and the last
    // argument is the last-modified time.
    insert(message(3, 1, 1, 0, QString(), 1, 30));
    insert(message(1, 1, 1, 0, QString(), 1, 10));
    insert(message(2, 1, 2, 0, QString(), 1, 20));
    insert(message(5, 1, 1, 3, QString(), 1, 50));
    insert(message(4, 1, 1, 0, QString(), 1, 40));

    // The map includes replies and leaves out other rooms.
    EXPECT_EQ(m_textMessageDao->textMessageIdToLastModifiedMap(1),
              (EntityIdToLastModifiedMap({{1, 10}, {3, 30}, {4, 40}, {5, 50}})));
    struct Case
    {
        EntityIdRange range;
        EntityIdToLastModifiedMap expected;
    };
    // Ranges include both ends; reversed and default ranges match nothing.
    const QList<Case> cases = {
        {EntityIdRange(1, 3), QMap<qint64, qint64>{{1, 10}, {3, 30}}},
        {EntityIdRange(3, 5), QMap<qint64, qint64>{{3, 30}, {4, 40}, {5, 50}}},
        {EntityIdRange(4, 4), QMap<qint64, qint64>{{4, 40}}},
        {EntityIdRange(5, 1), {}},
        {EntityIdRange(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(m_textMessageDao->textMessageIdToLastModifiedMap(1, c.range), c.expected)
            << c.range.toString().toStdString();
}

TEST_F(TextMessageReadStateTest, SummaryChecksumHashesThePagesOfTheMap)
{
    // SHA-1 of nothing.
    EXPECT_EQ(m_textMessageDao->textMessageSummaryChecksum(1, 10).toHex(),
              QByteArray("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    insert(message(1, 1, 1, 0, QString(), 1, 1000));
    EXPECT_EQ(m_textMessageDao->textMessageSummaryChecksum(1, 10).toHex(),
              QByteArray("1968d6747554c64440614433c954116dbedf3ac3"));

    insert(message(2, 1, 1, 0, QString(), 1, 2000));
    insert(message(3, 1, 1, 1, QString(), 1, 3000));
    insert(message(4, 1, 2, 0, QString(), 1, 4000));
    // Room 1 holds messages 1 to 3, and two per page gives pages [1, 2] and [3]; message 4 in room
    // 2 is left out.
    EXPECT_EQ(m_textMessageDao->textMessageSummaryChecksum(1, 2),
              expectedChecksum({{{1, 1000}, {2, 2000}}, {{3, 3000}}}));
    EXPECT_EQ(m_textMessageDao->textMessageSummaryChecksum(1, 3),
              expectedChecksum({{{1, 1000}, {2, 2000}, {3, 3000}}}));
    // Page sizes of 0 and below give the same pages as 1, one entry per page.
    for (const int perPage : {1, 0, -3}) {
        EXPECT_EQ(m_textMessageDao->textMessageSummaryChecksum(1, perPage),
                  expectedChecksum({{{1, 1000}}, {{2, 2000}}, {{3, 3000}}}))
            << perPage;
    }

    // A changed last-modified time, an insert and a delete each change it.
    QByteArray previous = m_textMessageDao->textMessageSummaryChecksum(1, 2);
    // Changes only the time of message 2, from 2000 to 2001.
    m_textMessageDao->updateTextMessage(message(2, 1, 1, 0, QString(), 1, 2001));
    QByteArray current = m_textMessageDao->textMessageSummaryChecksum(1, 2);
    EXPECT_NE(current, previous);
    previous = current;
    insert(message(5, 1, 1, 0, QString(), 1, 5000));
    current = m_textMessageDao->textMessageSummaryChecksum(1, 2);
    EXPECT_NE(current, previous);
    previous = current;
    m_textMessageDao->deleteTextMessageByTextMessageId(1);
    EXPECT_NE(m_textMessageDao->textMessageSummaryChecksum(1, 2), previous);
}

TEST_F(TextMessageReadStateTest, ReadsOfDerivedDataOpenNoTransaction)
{
    insertReadBy(1, 1, 1, {});
    ASSERT_TRUE(finishPass(automator()));
    m_trace->clear();
    m_textMessageDao->unreadTextMessagesSummaryByUserId(1);
    m_textMessageDao->textMessageIdToLastModifiedMap(1);
    m_textMessageDao->textMessageIdToLastModifiedMap(1, EntityIdRange(1, 9));
    m_textMessageDao->textMessageSummaryChecksum(1, 10);
    EXPECT_EQ(begins(), 0);
    // The full map and the checksum issue the same descending select, while the ranged map selects
    // in ascending order between the bound ids. The unread summary finds its rooms through a
    // membership subquery.
    EXPECT_EQ(dataStatements(),
              (QStringList{
                  "SELECT TEXT_MESSAGE_ID, ROOM_ID, PROPERTIES FROM TEXT_MESSAGE WHERE ROOM_ID IN (SELECT ROOM_ID FROM "
                  "USER_TO_ROOM_RELATION WHERE USER_ID = ?) ORDER BY TEXT_MESSAGE_ID ASC",
                  "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = ? ORDER BY "
                  "TEXT_MESSAGE_ID DESC",
                  "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND ? <= "
                  "TEXT_MESSAGE_ID AND TEXT_MESSAGE_ID <= ? ORDER BY TEXT_MESSAGE_ID ASC",
                  "SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = ? ORDER BY "
                  "TEXT_MESSAGE_ID DESC",
              }));
}

} // namespace
