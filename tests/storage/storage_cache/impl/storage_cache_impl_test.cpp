/*
 * Tests the storage cache as a whole: the caches it hands out in place of the inner storage's
 * DAOs, and the snapshot it saves as a local data item row on close and reads back on open. The
 * snapshot is an ArgList of a version, a payload and the payload's SHA-1, saved with triggers on
 * the other tables that delete the row when those tables change, so a start never loads state
 * older than the data. RawDatabase opens the file on its own connection to inspect or alter the
 * row and triggers between a close and an open, and LogCapture checks what a refused or failed
 * snapshot logs. Other tests cover clearing the caches on clear, on a rollback and on lost writes,
 * and membership reads served from memory.
 */
#include "cache_test_fixture.h"
#include "full_disk_vfs.h"

#include "persistent_data_entities/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/local_data/local_data_item_data_type.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "storage/storage_cache/impl/text_message_cache.h"
#include "storage/storage_cache/impl/user_cache.h"
#include "storage/storage_interface/storage_savepoint.h"

#include "log_capture.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtTest/QSignalSpy>

#include <sqlite3.h>

namespace storage_cache_test {
namespace {

// Logged after every refused snapshot; the bad-snapshot cases check that it comes after the
// reason.
const QString kCantDeserialize = QStringLiteral("Can't deserialize StorageCacheImpl, app start may slow down");

QByteArray sha1(const QByteArray &bytes)
{
    // The raw 20-byte digest, not its hex text, is what the snapshot carries.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// The snapshot bytes around a payload: version, payload, SHA-1 of the payload.
QByteArray snapshotBytes(const QByteArray &payload, qint16 version = 1)
{
    ArgList args;
    args.appendInt16(version);
    args.appendByteArray(payload);
    args.appendByteArray(sha1(payload));
    return args.toByteArray();
}

// The text message cache's form of three empty members.
QByteArray emptyPayload()
{
    // Three empty byte arrays come to 15 bytes, as asserted in the empty-cache test.
    ArgList args;
    for (int i = 0; i < 3; ++i)
        args.appendByteArray(QByteArray());
    return args.toByteArray();
}

// A connection of its own to the database file, as a tool run while the
// server is stopped would have.
class RawDatabase
{
public:
    explicit RawDatabase(const QString &path)
    {
        // Opened read-write without create, so the file must already exist.
        sqlite3_open_v2(path.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~RawDatabase() { sqlite3_close_v2(m_handle); }
    // Copying is disabled so the handle is closed exactly once.
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    qint64 queryInt(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        // -1 is returned when the statement does not prepare or yields no row.
        qint64 value = -1;
        if (sqlite3_prepare_v2(m_handle, sql, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }

    QList<QByteArray> snapshotBlobs()
    {
        QList<QByteArray> blobs;
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_handle,
                           "SELECT DATA FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = 2 ORDER BY LOCAL_DATA_ITEM_ID", -1,
                           &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            blobs.append(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, 0)),
                                    sqlite3_column_bytes(statement, 0)));
        sqlite3_finalize(statement);
        return blobs;
    }

    bool setSnapshotBlob(const QByteArray &blob)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_handle, "UPDATE LOCAL_DATA_ITEM SET DATA = ? WHERE DATA_TYPE = 2", -1, &statement,
                           nullptr);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the blob's buffer need not outlive the
        // call.
        sqlite3_bind_blob(statement, 1, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
        // True only when the update ran to completion; it rewrites every matching row.
        const bool isDone = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_finalize(statement);
        return isDone;
    }

    bool exec(const char *sql) { return sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    qint64 snapshotCount() { return queryInt("SELECT COUNT(*) FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = 2"); }
    qint64 triggerCount() { return queryInt("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'trigger'"); }

private:
    sqlite3 *m_handle = nullptr;
};

class StorageCacheImplTest : public StorageCacheTest
{
protected:
    // Users 1 to 3 in rooms 1 and 2 (user 3 in room 2 only); messages 10 and
    // 11 in room 1 (11 a discussion message under 10), 20 in room 2; nobody
    // has read anything.
    void addConversation()
    {
        for (qint64 id = 1; id <= 3; ++id)
            m_cache->userDao()->insertOrReplaceUser(makeUser(id));
        m_cache->roomDao()->insertOrReplaceRoom(makeRoom(1));
        m_cache->roomDao()->insertOrReplaceRoom(makeRoom(2));
        // Pairs are (user, room), so user 3 is a member of room 2 only.
        for (const auto &[userId, roomId] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 2}})
            m_cache->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(makeRelation(userId, roomId));
        TextMessageDao *messages = m_cache->textMessageDao();
        messages->insertTextMessage(makeTextMessage(10, 1, 1));
        TextMessage discussion = makeTextMessage(11, 2, 1);
        // Rebuilt with 10 as its parent, which makes it a discussion message under message 10.
        discussion = TextMessage(11, 2, 1, 10, TextMessageType::Regular, TextMarkupType::TextPlain,
                                 QStringLiteral("reply"), TextMessageProperties(), 1011, 2011);
        messages->insertTextMessage(discussion);
        messages->insertTextMessage(makeTextMessage(20, 3, 2));
    }

    // Fills the three members that the snapshot keeps.
    void readSnapshottedState()
    {
        TextMessageDao *messages = m_cache->textMessageDao();
        // Three user summaries, one discussion chart and two checksums, the sizes the restart test
        // expects afterwards.
        for (qint64 userId = 1; userId <= 3; ++userId)
            messages->unreadTextMessagesSummaryByUserId(userId);
        messages->discussionChartByRoomId(1);
        messages->textMessageSummaryChecksum(1, 50);
        messages->textMessageSummaryChecksum(2, 10);
    }

    storage_cache_impl::TextMessageCache *textMessageCache()
    {
        return static_cast<storage_cache_impl::TextMessageCache *>(m_cache->textMessageDao());
    }

    // Closes the cache and stores blob as the only snapshot row, with the
    // triggers in place, as a stop would leave them.
    void stopWithSnapshot(const QByteArray &blob)
    {
        // Closing writes the snapshot row; the assert makes sure exactly one row gets the new
        // blob.
        closeCache();
        RawDatabase raw(databasePath());
        ASSERT_EQ(raw.snapshotCount(), 1);
        ASSERT_TRUE(raw.setSnapshotBlob(blob));
    }
};

TEST_F(StorageCacheImplTest, GettersReturnTheCachesAndForwardTheRest)
{
    EXPECT_EQ(m_cache->userDao(), m_cache->userDao());
    EXPECT_NE(m_cache->userDao(), bare()->userDao());
    EXPECT_NE(m_cache->localDataItemDao(), bare()->localDataItemDao());
    // A DAO the storage cache does not cache is the inner storage's own object.
    EXPECT_EQ(m_cache->userSessionSnapshotDao(), m_counting->userSessionSnapshotDao());
    EXPECT_EQ(m_cache->databaseFilePathName(), databasePath());
    EXPECT_EQ(m_cache->innerStorage(), m_counting);
    // The storage cache becomes the Qt parent of the storage it wraps.
    EXPECT_EQ(m_counting->parent(), m_cache);
}

TEST_F(StorageCacheImplTest, WithoutASnapshotRowTheStartReadsOnceAndDeletesNothing)
{
    // The start makes one read looking for a snapshot, and with no row it issues no delete.
    EXPECT_EQ(calls("selectLocalDataItemsByDataType"), 1);
    EXPECT_EQ(calls("deleteLocalDataItemsByDataType"), 0);
}

TEST_F(StorageCacheImplTest, AFailureWhileReadingTheSnapshotLeavesTheConstructorAndFreesTheStorage)
{
    closeCache();
    auto *counting = new CountingStorage(new StorageImpl(databasePath(), nullptr));
    const QPointer<QObject> watched(counting);
    counting->log().failNext(QStringLiteral("selectLocalDataItemsByDataType"));

    EXPECT_THROW(storage_cache_impl::StorageCacheImpl(counting, nullptr), StorageException);
    // The null QPointer shows the storage handed to the throwing constructor was deleted.
    EXPECT_TRUE(watched.isNull());
    // Reopened so the fixture has a cache to tear down.
    openCache();
}

TEST_F(StorageCacheImplTest, ToStringListsTheTenCachesInOrder)
{
    // Room and relation caches print [] while unloaded; the text message cache's part is taken
    // from the cache itself.
    EXPECT_EQ(m_cache->toString(),
              QStringLiteral("StorageCacheImpl[UserCache[0], UserPictureCache[0], RoomCache[], "
                             "UserToRoomRelationCache[], ")
                  + textMessageCache()->toString()
                  + QStringLiteral(", AttachmentCache[m_attachmentHash=AttachmentHash[m_hash.size()=0, "
                                   "m_textMessageIdToAttachmentIdsMap.size()=0], "
                                   "m_attachmentIdToLastModifiedCache.size()=0, "
                                   "m_attachmentSummaryChecksumCache.size()=0], AttachmentUploadTaskCache[0], "
                                   "AttachmentDownloadTaskCache[0], LocalDataItemCache[Empty], "
                                   "ServerPropertyCache[m_hash.size()=0]]"));
    EXPECT_TRUE(textMessageCache()->toString().startsWith(QStringLiteral("TextMessageCache[")));
}

TEST_F(StorageCacheImplTest, EmptyCachesSaveA48ByteSnapshotAndItsTriggers)
{
    // Closing with nothing cached still saves a row.
    closeCache();

    RawDatabase raw(databasePath());
    const QList<QByteArray> blobs = raw.snapshotBlobs();
    ASSERT_EQ(blobs.size(), 1);
    const QByteArray payload = emptyPayload();
    ASSERT_EQ(payload.size(), 15);
    // Byte lengths add up as 3 + 5 + 15 + 5 + 20 = 48.
    const QByteArray expected = QByteArray::fromHex("040100" "180f000000") + payload
                                + QByteArray::fromHex("1814000000") + sha1(payload);
    EXPECT_EQ(blobs.first().size(), 48);
    EXPECT_EQ(blobs.first().toHex(), expected.toHex());
    // Three triggers on each of the eleven other tables.
    EXPECT_EQ(raw.triggerCount(), 33);
}

TEST_F(StorageCacheImplTest, RestartLoadsTheSnapshotConsumesItAndServesFromMemory)
{
    addConversation();
    readSnapshottedState();
    QList<UnreadTextMessagesSummary> summaries;
    for (qint64 userId = 1; userId <= 3; ++userId)
        summaries.append(m_cache->textMessageDao()->unreadTextMessagesSummaryByUserId(userId));
    const QByteArray checksum = m_cache->textMessageDao()->textMessageSummaryChecksum(1, 50);
    // Taken before the restart, so the equality below shows the state came back byte for byte.
    const QByteArray saved = m_cache->toByteArray();

    LogCapture logs;
    reopenCache();

    // An empty text here checks that no critical message was logged at all.
    EXPECT_FALSE(logs.contains(QtCriticalMsg, QString()));
    EXPECT_EQ(m_cache->toByteArray(), saved);
    finishPass(); // commits the deletion of the snapshot
    {
        RawDatabase raw(databasePath());
        EXPECT_EQ(raw.snapshotCount(), 0);
        // The triggers were dropped together with the consumed row.
        EXPECT_EQ(raw.triggerCount(), 0);
    }
    const QString text = textMessageCache()->toString();
    EXPECT_TRUE(text.contains(QStringLiteral("m_unreadTextMessagesSummaryCache.size()=3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("m_textMessageSummaryChecksumCache.size()=2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("m_discussionChartCache.size()=1"))) << text.toStdString();
    for (qint64 userId = 1; userId <= 3; ++userId) {
        const UnreadTextMessagesSummary summary = m_cache->textMessageDao()->unreadTextMessagesSummaryByUserId(userId);
        // Each summary matches both its value before the restart and SQLite's answer.
        EXPECT_EQ(summary.roomIdToUnreadTextMessageIds(), summaries.at(userId - 1).roomIdToUnreadTextMessageIds());
        EXPECT_EQ(summary.roomIdToUnreadTextMessageIds(),
                  bare()->textMessageDao()->unreadTextMessagesSummaryByUserId(userId).roomIdToUnreadTextMessageIds());
    }
    EXPECT_EQ(m_cache->textMessageDao()->textMessageSummaryChecksum(1, 50), checksum);
    EXPECT_EQ(m_cache->textMessageDao()->discussionChartByRoomId(1).childTextMessageIds(10),
              FlatSet<qint64>({11}));
}

// A start on a full disk: the snapshot row cannot be deleted, so it is left
// unused and the cache starts empty; reads are served. Its triggers drop it
// with the first write that succeeds once there is room again.
TEST_F(StorageCacheImplTest, AStartOnAFullDiskIgnoresTheSnapshotAndServesReads)
{
    addConversation();
    readSnapshottedState();
    closeCache();
    {
        RawDatabase raw(databasePath());
        ASSERT_EQ(raw.snapshotCount(), 1);
    }

    FullDiskVfs disk;
    disk.setFull(true);
    {
        LogCapture logs;
        ASSERT_NO_THROW(openCache());
        EXPECT_TRUE(logs.contains(QtCriticalMsg,
                                  QStringLiteral("Can't delete the StorageCacheImpl snapshot, starting without it:")));
        EXPECT_TRUE(logs.contains(QStringLiteral("database or disk is full")));
    }
    // The bytes of empty caches show the snapshot was not loaded.
    EXPECT_EQ(m_cache->toByteArray(), snapshotBytes(emptyPayload())) << "the snapshot was not loaded";
    EXPECT_EQ(m_cache->userDao()->findUserByUserName(QStringLiteral("user2")).userId(), 2);
    for (qint64 userId = 1; userId <= 3; ++userId) {
        EXPECT_EQ(m_cache->textMessageDao()->unreadTextMessagesSummaryByUserId(userId).roomIdToUnreadTextMessageIds(),
                  bare()->textMessageDao()->unreadTextMessagesSummaryByUserId(userId).roomIdToUnreadTextMessageIds());
    }
    finishPass();
    {
        RawDatabase raw(databasePath());
        // The row survives the pass because its delete failed on the full disk.
        EXPECT_EQ(raw.snapshotCount(), 1);
    }

    disk.setFull(false);
    // The first successful write fires the triggers saved with the row.
    m_cache->userDao()->insertOrReplaceUser(makeUser(4));
    finishPass();
    {
        RawDatabase raw(databasePath());
        EXPECT_EQ(raw.snapshotCount(), 0) << "the first write dropped the unused snapshot";
    }
    // The next stop saves a snapshot that the next start loads.
    const QByteArray saved = m_cache->toByteArray();
    LogCapture logs;
    reopenCache();
    EXPECT_FALSE(logs.contains(QtCriticalMsg, QString()));
    EXPECT_EQ(m_cache->toByteArray(), saved);
    closeCache();
}

TEST_F(StorageCacheImplTest, AnyChangeOfAnotherTableWhileStoppedDeletesTheSnapshot)
{
    // An outside sqlite3 process shows the triggers act with no storage cache connected at all.
    const QString sqlite3Program = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3Program.isEmpty())
        GTEST_SKIP() << "the sqlite3 command-line tool is not installed";
    addConversation();
    readSnapshottedState();
    closeCache();
    ASSERT_EQ(RawDatabase(databasePath()).snapshotCount(), 1);

    QProcess tool;
    tool.start(sqlite3Program,
               {databasePath(), QStringLiteral("INSERT INTO ROOM VALUES (3, 1, 'added offline', x'', 1, 2);")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    RawDatabase raw(databasePath());
    EXPECT_EQ(raw.snapshotCount(), 0);
    // Only the row goes; the triggers stay in the schema.
    EXPECT_EQ(raw.triggerCount(), 33);

    LogCapture logs;
    openCache();
    // With no row there is nothing to refuse, so no deserialization failure is logged.
    EXPECT_FALSE(logs.contains(kCantDeserialize));
    EXPECT_EQ(m_cache->roomDao()->findRoomByRoomId(3).roomName(), QStringLiteral("added offline"));
    // The unread summaries were not restored, since no snapshot was read.
    EXPECT_FALSE(textMessageCache()->toString().contains(QStringLiteral("m_unreadTextMessagesSummaryCache.size()=3")));
    // Without a snapshot row nothing is deleted: the triggers stay and delete nothing.
    finishPass();
    EXPECT_EQ(raw.triggerCount(), 33);
}

TEST_F(StorageCacheImplTest, AFlippedByteIsRefusedAndTheStartGoesOnWithEmptyCaches)
{
    addConversation();
    readSnapshottedState();
    closeCache();
    QByteArray blob = RawDatabase(databasePath()).snapshotBlobs().value(0);
    // More than 48 bytes means the payload is not empty, so byte 20 falls inside it.
    ASSERT_GT(blob.size(), 48);
    blob[20] = char(blob.at(20) ^ 0x01); // inside the payload
    stopWithSnapshot(blob);

    LogCapture logs;
    openCache();

    EXPECT_TRUE(logs.contains(QtCriticalMsg, QStringLiteral("Checksum mismatch")));
    EXPECT_TRUE(logs.contains(QtCriticalMsg, kCantDeserialize));
    // A refused snapshot leaves every cache empty, yet reads still match SQLite.
    EXPECT_EQ(m_cache->toByteArray(), snapshotBytes(emptyPayload()));
    EXPECT_EQ(m_cache->textMessageDao()->unreadTextMessagesSummaryByUserId(3).roomIdToUnreadTextMessageIds(),
              bare()->textMessageDao()->unreadTextMessagesSummaryByUserId(3).roomIdToUnreadTextMessageIds());
    finishPass();
    RawDatabase raw(databasePath());
    EXPECT_EQ(raw.snapshotCount(), 0);
    // The refused row and its triggers are deleted all the same.
    EXPECT_EQ(raw.triggerCount(), 0);
}

// The name labels the test, the blob is stored as the snapshot, and the expected text is the
// reason that must be logged before the verdict.
struct BadSnapshotCase
{
    const char *name;
    QByteArray blob;
    QString expectedLog;
};

class StorageCacheBadSnapshotTest : public StorageCacheImplTest, public testing::WithParamInterface<BadSnapshotCase>
{
};

TEST_P(StorageCacheBadSnapshotTest, IsLoggedDeletedAndLeavesEmptyCaches)
{
    stopWithSnapshot(GetParam().blob);

    LogCapture logs;
    openCache();

    const QStringList messages = logs.messages();
    const auto indexOf = [&messages](const QString &text) {
        for (qsizetype i = 0; i < messages.size(); ++i) {
            if (messages.at(i).contains(text))
                return i;
        }
        return qsizetype(-1);
    };
    // The index of the first message containing the text, or -1 when none does.
    const qsizetype reason = indexOf(GetParam().expectedLog);
    const qsizetype verdict = indexOf(kCantDeserialize);
    EXPECT_GE(reason, 0) << messages.join('\n').toStdString();
    // The reason has to be logged before the general failure message.
    EXPECT_GT(verdict, reason) << messages.join('\n').toStdString();
    EXPECT_EQ(m_cache->toByteArray(), snapshotBytes(emptyPayload()));
    finishPass();
    EXPECT_EQ(RawDatabase(databasePath()).snapshotCount(), 0);
}

ArgList threeElementsWithAFourth()
{
    ArgList args;
    args.appendInt16(1);
    args.appendByteArray(emptyPayload());
    // The third element has SHA-1's length but not its value, so the read gets as far as comparing
    // checksums.
    args.appendByteArray(QByteArray(20, 'x'));
    return args;
}

QByteArray truncatedPayloadSnapshot()
{
    // A payload of two members with a valid checksum, so the failure comes from reading the
    // missing third member.
    ArgList payload;
    payload.appendByteArray(QByteArray());
    payload.appendByteArray(QByteArray());
    return snapshotBytes(payload.toByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StorageCacheBadSnapshotTest,
    testing::Values(BadSnapshotCase{"Empty", QByteArray(), QStringLiteral("Cannot read qint16 by index 0")},
                    BadSnapshotCase{"NotAnArgList", QByteArray("\xff\xff\xff", 3),
                                    QStringLiteral("Cannot create ArgList from QByteArray")},
                    BadSnapshotCase{"Version2", snapshotBytes(emptyPayload(), 2),
                                    QStringLiteral("Wrong serialization version: 2")},
                    BadSnapshotCase{"ChecksumMissing", QByteArray::fromHex("0401001800000000"),
                                    QStringLiteral("Cannot read QByteArray by index 2")},
                    BadSnapshotCase{"WrongChecksum", threeElementsWithAFourth().toByteArray(),
                                    QStringLiteral("Checksum mismatch")},
                    BadSnapshotCase{"PayloadOfTwoMembers", truncatedPayloadSnapshot(),
                                    QStringLiteral("Cannot read QByteArray by index 2")}),
    [](const testing::TestParamInfo<BadSnapshotCase> &info) { return std::string(info.param.name); });

TEST_F(StorageCacheImplTest, ElementsAfterTheThirdAreIgnored)
{
    ArgList args;
    args.appendInt16(1);
    args.appendByteArray(emptyPayload());
    args.appendByteArray(sha1(emptyPayload()));
    // A fourth element after the checksum is accepted without any critical log.
    args.appendInt64(42);
    stopWithSnapshot(args.toByteArray());

    LogCapture logs;
    openCache();
    EXPECT_FALSE(logs.contains(QtCriticalMsg, QString()));
}

TEST_F(StorageCacheImplTest, OfSeveralSnapshotRowsOnlyTheNewestIsReadAndAllAreDeleted)
{
    LocalDataItemDao *items = bare()->localDataItemDao();
    // Two older rows that would be refused if they were read.
    items->insertOrReplaceLocalDataItem(LocalDataItem(100, LocalDataItemDataType::StorageCache, QByteArray("bad")));
    items->insertOrReplaceLocalDataItem(LocalDataItem(101, LocalDataItemDataType::StorageCache, QByteArray()));
    finishPass();
    closeCache(); // writes a good row with a fresh (lower) id
    {
        RawDatabase raw(databasePath());
        ASSERT_EQ(raw.snapshotCount(), 1);
        // The good row is renumbered to 200, above the two bad rows 100 and 101 added next, so
        // only the highest id is read.
        ASSERT_TRUE(raw.exec("UPDATE LOCAL_DATA_ITEM SET LOCAL_DATA_ITEM_ID = 200 WHERE DATA_TYPE = 2"));
        ASSERT_TRUE(raw.exec("INSERT INTO LOCAL_DATA_ITEM VALUES (100, 2, x'00'), (101, 2, x'')"));
        ASSERT_EQ(raw.snapshotCount(), 3);
    }

    LogCapture logs;
    openCache();
    EXPECT_FALSE(logs.contains(QtCriticalMsg, QString())) << logs.messages().join('\n').toStdString();
    finishPass();
    RawDatabase raw(databasePath());
    // All three rows are deleted, the bad ones included.
    EXPECT_EQ(raw.snapshotCount(), 0);
}

TEST_F(StorageCacheImplTest, SavingTwiceLeavesOneRowWithTheHigherId)
{
    m_cache->saveToLocalDataItem();
    m_cache->saveToLocalDataItem();

    const LocalDataItemList items =
        bare()->localDataItemDao()->selectLocalDataItemsByDataType(LocalDataItemDataType::StorageCache, -1);
    ASSERT_EQ(items.size(), 1);
    // The second save replaced the first, so the surviving row carries the last id allocated.
    EXPECT_EQ(items.first().localDataItemId(), bare()->localDataItemDao()->nextLocalDataItemId() - 1);
    EXPECT_EQ(items.first().data(), m_cache->toByteArray());
}

TEST_F(StorageCacheImplTest, AWriteThroughTheInnerStorageAfterASaveDeletesTheSnapshot)
{
    m_cache->saveToLocalDataItem();
    // The triggers saved with the row fire on this write, so no snapshot row is left.
    addUser(1);
    EXPECT_TRUE(bare()->localDataItemDao()->selectLocalDataItemsByDataType(LocalDataItemDataType::StorageCache, -1)
                    .isEmpty());
}

TEST_F(StorageCacheImplTest, AFailedSaveAtShutdownIsLoggedAndShutdownGoesOn)
{
    addConversation();
    // The save's delete of older rows fails, so no new row is written.
    log().failNext(QStringLiteral("deleteLocalDataItemsByDataType"));

    LogCapture logs;
    closeCache();

    EXPECT_TRUE(logs.contains(QtCriticalMsg, QStringLiteral("Can't save StorageCacheImpl")));
    EXPECT_TRUE(logs.contains(QStringLiteral("injected failure")));
    RawDatabase raw(databasePath());
    EXPECT_EQ(raw.snapshotCount(), 0);
    // The turn's other writes were still committed.
    EXPECT_EQ(raw.queryInt("SELECT COUNT(*) FROM TEXT_MESSAGE"), 3);
}

TEST_F(StorageCacheImplTest, ClearDropsEverythingAndEachCacheReloads)
{
    addConversation();
    readSnapshottedState();
    m_cache->attachmentUploadTaskDao()->selectAllTasks();
    m_cache->serverPropertyDao()->findServerPropertyByServerPropertyType(ServerPropertyType::KestroServerId);
    // Written below the cache, so only a reload after clear() can see user 4.
    addUser(4); // behind the cache's back

    m_cache->clear();

    // The cleared cache has to print the same as one closed and opened again.
    EXPECT_EQ(m_cache->toString(), [this] {
        closeCache();
        openCache();
        finishPass();
        return m_cache->toString();
    }());
    // The user cache reloads from storage and finds the user written behind its back.
    EXPECT_EQ(m_cache->userDao()->findUserByUserId(4).userId(), 4);
}

// Memory must not keep what a rollback undid in the database.
TEST_F(StorageCacheImplTest, RollingBackToASavepointClearsTheCaches)
{
    m_cache->userDao()->selectAllUsers();
    {
        StorageSavepoint savepoint(m_cache);
        m_cache->userDao()->insertOrReplaceUser(makeUser(1));
        m_cache->roomDao()->insertOrReplaceRoom(makeRoom(1));
        // Inside the savepoint the cache holds the new user.
        ASSERT_FALSE(m_cache->userDao()->findUserByUserId(1).isNull());
    } // not released: rolled back

    EXPECT_EQ(calls("rollbackToSavepoint"), 1);
    // After the rollback both caches were cleared and reload without the undone rows.
    EXPECT_TRUE(m_cache->userDao()->findUserByUserId(1).isNull());
    EXPECT_TRUE(m_cache->roomDao()->findRoomByRoomId(1).isNull());

    {
        StorageSavepoint savepoint(m_cache);
        m_cache->userDao()->insertOrReplaceUser(makeUser(2));
        // Released, so the write stays and the cache keeps it.
        savepoint.release();
    }
    EXPECT_EQ(m_cache->userDao()->findUserByUserId(2).userId(), 2);
}

TEST_F(StorageCacheImplTest, LostWritesClearTheCachesAndAreReportedOn)
{
    addConversation();
    readSnapshottedState();
    QSignalSpy spy(m_cache, &Storage::writesLost);

    // Emitted by the inner storage; the storage cache passes the same text on and clears its
    // caches.
    emit bare()->writesLost(QStringLiteral("COMMIT failed"));

    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("COMMIT failed"));
    EXPECT_FALSE(static_cast<storage_cache_impl::UserCache *>(m_cache->userDao())->isLoaded());
    // The text message cache is empty again, as after a fresh start.
    EXPECT_EQ(m_cache->toByteArray(), snapshotBytes(emptyPayload()));
}

// The unread summaries are computed over the memberships of their load: a
// user who joins a room afterwards must see the room's messages.
TEST_F(StorageCacheImplTest, JoiningARoomRecomputesTheUsersUnreadSummary)
{
    addConversation();
    TextMessageDao *messages = m_cache->textMessageDao();
    // User 3 starts as a member of room 2 only.
    ASSERT_FALSE(messages->unreadTextMessagesSummaryByUserId(3).roomIdToUnreadTextMessageIds().contains(1));

    // The relation is written through the cache, so the next summary has to include room 1.
    m_cache->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(makeRelation(3, 1));
    EXPECT_EQ(messages->unreadTextMessagesSummaryByUserId(3).roomIdToUnreadTextMessageIds(),
              bare()->textMessageDao()->unreadTextMessagesSummaryByUserId(3).roomIdToUnreadTextMessageIds());
    EXPECT_TRUE(messages->unreadTextMessagesSummaryByUserId(3).roomIdToUnreadTextMessageIds().contains(1));

    // Leaving the room brings the summary back in line with SQLite's.
    m_cache->userToRoomRelationDao()->deleteUserToRoomRelationByUserIdAndRoomId(3, 1);
    EXPECT_EQ(messages->unreadTextMessagesSummaryByUserId(3).roomIdToUnreadTextMessageIds(),
              bare()->textMessageDao()->unreadTextMessagesSummaryByUserId(3).roomIdToUnreadTextMessageIds());
}

// The text message caches ask the storage cache for members and rooms; it
// answers from its own caches, following the writes made through it, and
// nothing reaches SQLite once those are loaded.
TEST_F(StorageCacheImplTest, MembersAndRoomsForTheTextMessageCachesComeFromMemory)
{
    addConversation();
    // The storage cache itself acts as the membership reader.
    storage_cache_impl::RoomMembershipReader *reader = m_cache;
    EXPECT_EQ(reader->memberIdsByRoomId(1), (FlatSet<qint64>{1, 2}));
    EXPECT_EQ(reader->allRoomIds(), (FlatSet<qint64>{1, 2}));

    log().reset();
    m_cache->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(makeRelation(3, 1));
    m_cache->roomDao()->insertOrReplaceRoom(makeRoom(5));
    // Counted after the writes, so any increase below would be a read reaching SQLite.
    const int writes = log().totalCount();
    EXPECT_EQ(reader->memberIdsByRoomId(1), (FlatSet<qint64>{1, 2, 3}));
    EXPECT_EQ(reader->memberIdsByRoomId(2), (FlatSet<qint64>{1, 2, 3}));
    // An unknown room gives an empty set.
    EXPECT_TRUE(reader->memberIdsByRoomId(9).values().isEmpty());
    EXPECT_EQ(reader->allRoomIds(), (FlatSet<qint64>{1, 2, 5}));
    EXPECT_EQ(log().totalCount(), writes) << "no read reached SQLite";
}

} // namespace
} // namespace storage_cache_test
