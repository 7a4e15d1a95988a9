// The snapshot's round trip as the server lives it: the engine owns the
// storage cache, which owns the SQLite storage; destroying the engine saves
// the snapshot, the next start consumes it.

#include "cache_test_fixture.h"

#include "engine/impl/engine_impl.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "storage/storage_cache/impl/text_message_cache.h"
#include "storage/storage_cache/storage_cache.h"

#include "log_capture.h"

#include <sqlite3.h>

#include <memory>

namespace storage_cache_test {
namespace {

// Opens its own read-only connection and returns the first column of the first row. It returns -1
// if opening, preparing or stepping fails or the query yields no row. The finalize and close calls
// accept the null handles left by a failed step.
qint64 queryInt(const QString &path, const char *sql)
{
    sqlite3 *handle = nullptr;
    sqlite3_stmt *statement = nullptr;
    qint64 value = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close_v2(handle);
    return value;
}

class EngineRestartTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_file.isValid()); }

    QString path() const { return m_file.path(); }

    // Runs the event loop until the pass's transaction is committed or lost.
    void finishPass() { ASSERT_TRUE(waitUntilPassEnds(m_storageCache)); }

    // The storage cache takes the SQLite storage and the engine takes the storage cache, so
    // destroying the engine tears down all three.
    void start()
    {
        m_storageCache = StorageCache::create(new StorageImpl(path(), nullptr), nullptr);
        m_engine = std::make_unique<engine_impl::EngineImpl>(m_storageCache, nullptr);
    }

    void stop()
    {
        // The pass's transaction must end before teardown, or the snapshot save would race with
        // it.
        finishPass();
        m_engine.reset();
        // The engine destroyed the storage cache, so the pointer is cleared.
        m_storageCache = nullptr;
    }

    // Counts rows of data type 2, which these tests treat as the saved snapshot. A start that
    // consumed it leaves none.
    qint64 snapshotRows() { return queryInt(path(), "SELECT COUNT(*) FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = 2"); }
    qint64 snapshotSize()
    {
        return queryInt(path(), "SELECT LENGTH(DATA) FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = 2");
    }
    qint64 triggers() { return queryInt(path(), "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'trigger'"); }

    QString textMessageCacheText()
    {
        // Relies on the storage cache's text message DAO being a TextMessageCache.
        return static_cast<storage_cache_impl::TextMessageCache *>(m_storageCache->textMessageDao())->toString();
    }

    TempDatabaseFile m_file{QStringLiteral("server.sqlite")};
    StorageCache *m_storageCache = nullptr;
    std::unique_ptr<engine_impl::EngineImpl> m_engine;
};

TEST_F(EngineRestartTest, AnEmptyServerSavesThe48ByteSnapshotAndItsTriggers)
{
    start();
    stop();

    EXPECT_EQ(snapshotRows(), 1);
    EXPECT_EQ(snapshotSize(), 48);
    EXPECT_EQ(triggers(), 33);

    LogCapture logs;
    start();
    // The snapshot row and triggers are removed inside the pass, so it must end before they are
    // checked.
    finishPass();
    EXPECT_FALSE(logs.contains(QtCriticalMsg, QString()));
    EXPECT_EQ(snapshotRows(), 0);
    EXPECT_EQ(triggers(), 0);
    stop();
}

TEST_F(EngineRestartTest, TheNextStartServesTheSavedSummariesFromMemory)
{
    start();
    for (qint64 userId = 1; userId <= 2; ++userId)
        m_engine->userEngine()->createUser(makeUser(userId));
    // Both users join room 1, so the message user 1 posts there is unread for user 2.
    m_engine->roomEngine()->createRoom(makeRoom(1), {makeRelation(1, 1), makeRelation(2, 1)});
    const qint64 textMessageId = m_engine->textMessageEngine()->createNewTextMessage(
        1, 1, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("hello"),
        TextMessageProperties());
    const UnreadTextMessagesSummary before = m_engine->textMessageEngine()->unreadTextMessagesSummaryByUserId(2);
    ASSERT_EQ(before.roomIdToUnreadTextMessageIds().value(1), QList<qint64>({textMessageId}));
    stop();
    ASSERT_EQ(snapshotRows(), 1);

    start();
    // Checked before any engine read, so the one held summary can only have come from the
    // snapshot.
    EXPECT_TRUE(textMessageCacheText().contains(QStringLiteral("m_unreadTextMessagesSummaryCache.size()=1")))
        << textMessageCacheText().toStdString();
    EXPECT_EQ(m_engine->textMessageEngine()->unreadTextMessagesSummaryByUserId(2).roomIdToUnreadTextMessageIds(),
              before.roomIdToUnreadTextMessageIds());
    // After the pass ends, the snapshot row and its triggers are gone.
    finishPass();
    EXPECT_EQ(snapshotRows(), 0);
    EXPECT_EQ(triggers(), 0);
    stop();
}

TEST_F(EngineRestartTest, OneFlippedByteIsLoggedAndTheServerStartsWithoutTheSnapshot)
{
    start();
    m_engine->userEngine()->createUser(makeUser(1));
    // Reading a summary makes the cache hold it, so the saved snapshot has content to damage.
    m_engine->textMessageEngine()->unreadTextMessagesSummaryByUserId(1);
    stop();
    {
        sqlite3 *handle = nullptr;
        // Uses a separate connection so the test can change the saved bytes while no server is
        // running.
        ASSERT_EQ(sqlite3_open_v2(path().toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // Byte 16 lies inside the payload.
        ASSERT_EQ(sqlite3_exec(handle,
                               "UPDATE LOCAL_DATA_ITEM SET DATA = SUBSTR(DATA, 1, 15) || "
                               "CAST(X'FF' AS BLOB) || SUBSTR(DATA, 17) WHERE DATA_TYPE = 2",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close_v2(handle);
    }

    LogCapture logs;
    start();
    // The damaged snapshot is refused: both the checksum and the deserialization failures are
    // logged.
    EXPECT_TRUE(logs.contains(QtCriticalMsg, QStringLiteral("Checksum mismatch")));
    EXPECT_TRUE(
        logs.contains(QtCriticalMsg, QStringLiteral("Can't deserialize StorageCacheImpl, app start may slow down")));
    // Data is still served, read from SQLite, and the summary cache starts empty.
    EXPECT_EQ(m_engine->userEngine()->findUserByUserId(1).userName(), QStringLiteral("user1"));
    EXPECT_TRUE(textMessageCacheText().contains(QStringLiteral("m_unreadTextMessagesSummaryCache.size()=0")));
    stop();
}

} // namespace
} // namespace storage_cache_test
