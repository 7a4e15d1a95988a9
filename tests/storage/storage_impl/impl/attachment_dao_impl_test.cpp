/*
 * Exercises the attachment DAO against a real SQLite database set up by the shared message
 * fixture. It covers the schema, the id counter, round trips, error reporting, deletes by id,
 * message, user and room, selections and their SQL, id-to-last-modified maps, the paged summary
 * checksum, decoding of an unexpected state and which calls open the pass transaction. Each test
 * starts from the fixture's two users, two rooms and four messages and adds attachments through
 * the add helper. Results are checked either through DAO reads or through direct SQL via
 * queryText, queryInt and the statement trace. Tests that inspect the trace first finish the
 * pending pass and clear the trace, so only the calls under test are recorded.
 */
#include "log_capture.h"
#include "../message_dao_fixture.h"

#include "persistent_data_entities/attachment/attachment_set.h"
#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QtEndian>

#include <gtest/gtest.h>

using namespace storage_test;

namespace {

// Returns the ids as a list so that tests compare the order the set yields them in, not just
// membership.
QList<qint64> idsOf(const AttachmentSet &attachments)
{
    return attachments.attachmentIds().values();
}

// Builds the operation name a storage exception carries, e.g. "insertAttachment" gives
// "storage_impl::AttachmentDaoImpl::insertAttachment".
QString attachmentWhereName(const char *operation)
{
    return QStringLiteral("storage_impl::AttachmentDaoImpl::") + QLatin1String(operation);
}

// SHA-1 is the digest the summary checksum is expected to match, both per page and over the page
// digests.
QByteArray attachmentSha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Encodes one map entry as the checksum expects it: 16 bytes, with the id as a little-endian
// 64-bit value at offset 0 and the last-modified time at offset 8. For example, (1, 10) gives byte
// 01 and seven zeros, then byte 0a and seven zeros.
QByteArray entryBytes(qint64 id, qint64 lastModified)
{
    QByteArray bytes(16, '\0');
    qToLittleEndian(id, bytes.data());
    qToLittleEndian(lastModified, bytes.data() + 8);
    return bytes;
}

// Users 1 and 2, rooms 1 and 2; messages 1 (user 1, room 1), 2 (user 2,
// room 1), 3 (user 1, room 2), 4 (user 2, room 2).
class AttachmentDaoTest : public MessageDaoTest
{
protected:
    // Users and rooms are added before the messages that name them. Attachments added later must
    // point at one of these four messages and two rooms, or insertAttachment fails on the foreign
    // keys.
    void SetUp() override
    {
        MessageDaoTest::SetUp();
        for (qint64 id = 1; id <= 2; ++id) {
            addUser(id);
            addRoom(id);
        }
        insert(message(1, 1, 1));
        insert(message(2, 2, 1));
        insert(message(3, 1, 2));
        insert(message(4, 2, 2));
    }

    // The default of -1 is passed straight to the fixture's attachment factory; tests that look at
    // maps or checksums pass explicit times.
    void add(qint64 id, qint64 textMessageId, qint64 roomId, qint64 lastModifiedUtcMillis = -1)
    {
        m_attachmentDao->insertAttachment(attachment(id, textMessageId, roomId, lastModifiedUtcMillis));
    }

    // Reads back every id the tests use (1 to 9) through a selection, so the result shows which
    // rows survive; a row with an id above 9 would not be seen.
    FlatSet<qint64> allIds()
    {
        return m_attachmentDao->selectAttachmentsByAttachmentIds({1, 2, 3, 4, 5, 6, 7, 8, 9}).attachmentIds();
    }
};

TEST_F(AttachmentDaoTest, CreatesTheTableAndIndexes)
{
    // Pins the exact stored DDL, so any change to column order, types or constraints fails here.
    EXPECT_EQ(queryText("SELECT sql FROM sqlite_master WHERE name = 'ATTACHMENT'"),
              QStringLiteral(
                  "CREATE TABLE ATTACHMENT (ATTACHMENT_ID INTEGER PRIMARY KEY, TEXT_MESSAGE_ID INTEGER NOT NULL, "
                  "ROOM_ID INTEGER NOT NULL, ATTACHMENT_STATE INTEGER NOT NULL, FILE_NAME TEXT, FILE_SIZE INTEGER "
                  "NOT NULL, FILE_CHECKSUM BLOB, PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, "
                  "LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (TEXT_MESSAGE_ID) REFERENCES TEXT_MESSAGE "
                  "(TEXT_MESSAGE_ID), FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))"));
    // The index definitions are joined in name order, so the comparison does not depend on
    // creation order.
    EXPECT_EQ(queryText("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                        "tbl_name = 'ATTACHMENT' ORDER BY name)"),
              QStringLiteral("CREATE INDEX IDX_ATTACHMENT_ROOM_ID ON ATTACHMENT(ROOM_ID);"
                             "CREATE INDEX IDX_ATTACHMENT_TEXT_MESSAGE_ID ON ATTACHMENT(TEXT_MESSAGE_ID)"));
}

TEST_F(AttachmentDaoTest, IdsComeFromTheCounterOfAttachments)
{
    // Each call takes the next value from the ID_COUNTER row and leaves the counter one past the
    // last id handed out: two calls return 1 and 2 and leave 3.
    EXPECT_EQ(m_attachmentDao->nextAttachmentId(), 1);
    EXPECT_EQ(m_attachmentDao->nextAttachmentId(), 2);
    EXPECT_EQ(queryInt(m_database.get(), "SELECT NEXT_ENTITY_ID FROM ID_COUNTER WHERE ENTITY_TYPE = 5"), 3);
}

TEST_F(AttachmentDaoTest, RecordsRoundTripAndEmptyValuesAreNotNull)
{
    // A non-ASCII file name, a size beyond 32 bits, a checksum containing a zero byte and
    // non-default properties exercise the encoding of every column.
    const Attachment full(7, 2, 1, AttachmentState::ChecksumVerificationOnServerSideMismatch,
                          QStringLiteral("Übersicht 2024 – 草稿.pdf"), 123456789012, QByteArray::fromHex("00ff10"),
                          AttachmentProperties(true), 1700000000001, 1700000000002);
    // Empty and zero values in every field must round-trip as well.
    const Attachment empty(8, 1, 1, AttachmentState::Initial, QString(), 0, QByteArray(), AttachmentProperties(), 0,
                           0);
    m_attachmentDao->insertAttachment(full);
    m_attachmentDao->insertAttachment(empty);
    EXPECT_EQ(m_attachmentDao->findAttachmentByAttachmentId(7), full);
    EXPECT_EQ(m_attachmentDao->findAttachmentByAttachmentId(8), empty);
    // A missing id yields a null attachment instead of throwing.
    EXPECT_TRUE(m_attachmentDao->findAttachmentByAttachmentId(9).isNull());
    // The empty name and checksum are stored as zero-length text and blob, not NULL, so the
    // concatenation yields the three type names followed by the two lengths 0 and 0.
    EXPECT_EQ(queryText("SELECT typeof(FILE_NAME) || typeof(FILE_CHECKSUM) || typeof(PROPERTIES) || "
                        "length(FILE_NAME) || length(FILE_CHECKSUM) FROM ATTACHMENT WHERE ATTACHMENT_ID = 8"),
              QStringLiteral("textblobblob00"));
    // The state is stored as an integer; this pins the number written for
    // ChecksumVerificationOnServerSideMismatch.
    EXPECT_EQ(queryText("SELECT ATTACHMENT_STATE FROM ATTACHMENT WHERE ATTACHMENT_ID = 7"), QStringLiteral("13"));
}

TEST_F(AttachmentDaoTest, FailedWritesThrowWithOperationAndSqliteText)
{
    // The first row exists, so the next add with id 1 hits the primary key.
    add(1, 1, 1);
    // Captured so the test can also check that the failure is logged at critical level.
    LogCapture log;
    expectStorageException([this] { add(1, 2, 1); }, attachmentWhereName("insertAttachment"),
                           QStringLiteral("constraint failed"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("constraint failed")));
    // Message 99 here, and room 99 below, have no rows, so the foreign keys reject the insert.
    expectStorageException([this] { add(2, 99, 1); }, attachmentWhereName("insertAttachment"),
                           QStringLiteral("constraint failed"));
    expectStorageException([this] { add(2, 1, 99); }, attachmentWhereName("insertAttachment"),
                           QStringLiteral("constraint failed"));
    // Updates are checked against the same foreign keys as inserts.
    expectStorageException([this] { m_attachmentDao->updateAttachment(attachment(1, 99, 1)); },
                           attachmentWhereName("updateAttachment"), QStringLiteral("constraint failed"));
    // None of the failed writes left a row behind or changed the first one.
    EXPECT_EQ(allIds(), FlatSet<qint64>{1});
    EXPECT_EQ(m_attachmentDao->findAttachmentByAttachmentId(1), attachment(1, 1, 1));
}

TEST_F(AttachmentDaoTest, UpdateOverwritesEveryColumnAndIgnoresMissingIds)
{
    add(1, 1, 1);
    // Every field differs from what add wrote, including message and room, so a column left out of
    // the UPDATE would show in the comparison.
    const Attachment changed(1, 4, 2, AttachmentState::UploadFromClientToServerFailed, QStringLiteral("b.bin"), 5,
                             QByteArray(20, 'x'), AttachmentProperties(true), 11, 22);
    m_attachmentDao->updateAttachment(changed);
    EXPECT_EQ(m_attachmentDao->findAttachmentByAttachmentId(1), changed);
    // Updating and deleting an id with no row throw nothing, and neither creates a row.
    m_attachmentDao->updateAttachment(attachment(5, 1, 1));
    m_attachmentDao->deleteAttachmentByAttachmentId(5);
    EXPECT_EQ(allIds(), FlatSet<qint64>{1});
}

TEST_F(AttachmentDaoTest, DeletesRemoveWhatTheyName)
{
    // 1, 2 on message 1; 3 on message 2; 4 on message 3; 5 on message 4.
    add(1, 1, 1);
    add(2, 1, 1);
    add(3, 2, 1);
    add(4, 3, 2);
    add(5, 4, 2);
    // Each step removes only the rows it names: id 2, then attachment 3 of message 2, then
    // attachments 1 and 4 on user 1's messages 1 and 3.
    m_attachmentDao->deleteAttachmentByAttachmentId(2);
    EXPECT_EQ(allIds(), (FlatSet<qint64>{1, 3, 4, 5}));
    m_attachmentDao->deleteAttachmentsByTextMessageId(2);
    EXPECT_EQ(allIds(), (FlatSet<qint64>{1, 4, 5}));
    // Through the messages the user wrote, in every room.
    m_attachmentDao->deleteAttachmentsByUserId(1);
    EXPECT_EQ(allIds(), FlatSet<qint64>{5});
    // Room 1 has no attachments left at this point, so this delete removes nothing.
    m_attachmentDao->deleteAttachmentsByRoomId(1);
    EXPECT_EQ(allIds(), FlatSet<qint64>{5});
    m_attachmentDao->deleteAttachmentsByRoomId(2);
    EXPECT_EQ(allIds(), FlatSet<qint64>());
    EXPECT_EQ(m_attachmentDao->attachmentCount(), 0);
}

TEST_F(AttachmentDaoTest, Selections)
{
    EXPECT_EQ(m_attachmentDao->attachmentCount(), 0);
    // Inserted out of id order, to show that selections come back sorted by id.
    add(3, 1, 1);
    add(1, 1, 1);
    add(2, 2, 1);
    add(4, 3, 2);
    const AttachmentSet ofMessage = m_attachmentDao->selectAttachmentsByTextMessageId(1);
    EXPECT_EQ(idsOf(ofMessage), (QList<qint64>{1, 3}));
    // at() indexes by position in id order, so position 1 holds attachment 3.
    EXPECT_EQ(ofMessage.at(1), attachment(3, 1, 1));
    EXPECT_TRUE(m_attachmentDao->selectAttachmentsByTextMessageId(4).isEmpty());

    // The missing id 9 is dropped, and the result is sorted whatever the argument order.
    EXPECT_EQ(idsOf(m_attachmentDao->selectAttachmentsByAttachmentIds({4, 2, 9})), (QList<qint64>{2, 4}));
    EXPECT_TRUE(m_attachmentDao->selectAttachmentsByAttachmentIds({}).isEmpty());

    // User 1 wrote messages 1 and 3, which carry attachments 1, 3 and 4; an unknown user gives an
    // empty set.
    EXPECT_EQ(m_attachmentDao->attachmentIdsByUserId(1), (FlatSet<qint64>{1, 3, 4}));
    EXPECT_EQ(m_attachmentDao->attachmentIdsByUserId(2), FlatSet<qint64>{2});
    EXPECT_EQ(m_attachmentDao->attachmentIdsByUserId(77), FlatSet<qint64>());
    EXPECT_EQ(m_attachmentDao->attachmentCount(), 4);

    // Finishing the pass and clearing the trace leaves only the two selections' statements.
    ASSERT_TRUE(finishPass(automator()));
    m_trace->clear();
    m_attachmentDao->selectAttachmentsByAttachmentIds({4, 2});
    m_attachmentDao->selectAttachmentsByAttachmentIds({});
    // The ids are inlined into the SQL in sorted order; an empty set still runs a query, with an
    // empty IN list.
    EXPECT_EQ(m_trace->statements(),
              (QStringList{"SELECT * FROM ATTACHMENT WHERE ATTACHMENT_ID IN (2,4) ORDER BY ATTACHMENT_ID ASC",
                           "SELECT * FROM ATTACHMENT WHERE ATTACHMENT_ID IN () ORDER BY ATTACHMENT_ID ASC"}));
}

TEST_F(AttachmentDaoTest, IdToLastModifiedMaps)
{
    // Attachment 2 is in room 2, so room 1's map holds 1, 3 and 4 only.
    add(1, 1, 1, 10);
    add(2, 3, 2, 20);
    add(3, 2, 1, 30);
    add(4, 1, 1, 40);
    EXPECT_EQ(m_attachmentDao->attachmentIdToLastModifiedMap(1),
              (EntityIdToLastModifiedMap({{1, 10}, {3, 30}, {4, 40}})));
    // Room 3 exists but has no attachments, which gives an empty map.
    EXPECT_TRUE(m_attachmentDao->attachmentIdToLastModifiedMap(3).isEmpty());
    struct Case
    {
        EntityIdRange range;
        EntityIdToLastModifiedMap expected;
    };
    // Ranges include both ends; a reversed range such as (4, 1) and a default-constructed one
    // match nothing.
    const QList<Case> cases = {
        {EntityIdRange(1, 3), QMap<qint64, qint64>{{1, 10}, {3, 30}}},
        {EntityIdRange(3, 3), QMap<qint64, qint64>{{3, 30}}},
        {EntityIdRange(2, 9), QMap<qint64, qint64>{{3, 30}, {4, 40}}},
        {EntityIdRange(4, 1), {}},
        {EntityIdRange(), {}},
    };
    // The range text is streamed into the failure message so a failing case can be identified.
    for (const Case &c : cases)
        EXPECT_EQ(m_attachmentDao->attachmentIdToLastModifiedMap(1, c.range), c.expected)
            << c.range.toString().toStdString();
}

TEST_F(AttachmentDaoTest, SummaryChecksum)
{
    // Pins the checksum of a room that has no attachments.
    EXPECT_EQ(m_attachmentDao->attachmentSummaryChecksum(1, 2).toHex(),
              QByteArray("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    add(1, 1, 1, 10);
    add(2, 2, 1, 20);
    add(3, 1, 1, 30);
    add(4, 3, 2, 40);
    const QByteArray e1 = entryBytes(1, 10);
    const QByteArray e2 = entryBytes(2, 20);
    const QByteArray e3 = entryBytes(3, 30);
    // Room 1 holds 1, 2 and 3 in id order. Two per page gives pages [1, 2] and [3]; each page is
    // hashed over its concatenated entries, and the page digests are hashed again.
    EXPECT_EQ(m_attachmentDao->attachmentSummaryChecksum(1, 2), attachmentSha1(attachmentSha1(e1 + e2) + attachmentSha1(e3)));
    // A page size larger than the row count gives a single page, which is still hashed twice.
    EXPECT_EQ(m_attachmentDao->attachmentSummaryChecksum(1, 5), attachmentSha1(attachmentSha1(e1 + e2 + e3)));
    // Page sizes of 0 and below give the same result as 1, one entry per page.
    for (const int perPage : {1, 0, -1})
        EXPECT_EQ(m_attachmentDao->attachmentSummaryChecksum(1, perPage), attachmentSha1(attachmentSha1(e1) + attachmentSha1(e2) + attachmentSha1(e3)))
            << perPage;

    // Changing every field except the id and the last-modified time leaves the checksum unchanged;
    // changing only the time from 20 to 21 changes it.
    const QByteArray before = m_attachmentDao->attachmentSummaryChecksum(1, 2);
    Attachment renamed(2, 2, 1, AttachmentState::ReadyForDownloadFromServerToClient, QStringLiteral("other.txt"), 1,
                       QByteArray(), AttachmentProperties(), 0, 20);
    m_attachmentDao->updateAttachment(renamed);
    EXPECT_EQ(m_attachmentDao->attachmentSummaryChecksum(1, 2), before) << "only ids and times count";
    renamed.setLastModifiedUtcMillis(21);
    m_attachmentDao->updateAttachment(renamed);
    EXPECT_NE(m_attachmentDao->attachmentSummaryChecksum(1, 2), before);
}

TEST_F(AttachmentDaoTest, UnknownStateReadsAsInitialWithALog)
{
    add(1, 1, 1);
    // Writes the state value straight into the table, bypassing the DAO; reading it back is
    // expected to give Initial and a critical log.
    exec("UPDATE ATTACHMENT SET ATTACHMENT_STATE = 3");
    LogCapture log;
    EXPECT_EQ(m_attachmentDao->findAttachmentByAttachmentId(1).attachmentState(), AttachmentState::Initial);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected intValue:")));
}

TEST_F(AttachmentDaoTest, OnlyWritesOpenThePassTransaction)
{
    add(1, 1, 1);
    ASSERT_TRUE(finishPass(automator()));
    m_trace->clear();
    m_attachmentDao->findAttachmentByAttachmentId(1);
    m_attachmentDao->selectAttachmentsByTextMessageId(1);
    m_attachmentDao->selectAttachmentsByAttachmentIds({1});
    m_attachmentDao->attachmentIdToLastModifiedMap(1);
    m_attachmentDao->attachmentIdToLastModifiedMap(1, EntityIdRange(1, 2));
    m_attachmentDao->attachmentIdsByUserId(1);
    m_attachmentDao->attachmentSummaryChecksum(1, 10);
    m_attachmentDao->attachmentCount();
    // None of the reads above may begin a transaction; the single delete afterwards must begin
    // exactly one.
    EXPECT_EQ(begins(), 0);
    m_attachmentDao->deleteAttachmentByAttachmentId(1);
    EXPECT_EQ(begins(), 1);
}

} // namespace
