// The text message DAO over a large database: 1,000,000 messages in 1,000
// rooms (ids interleaved across the rooms as they arrive in a busy server,
// every fifth message a reply), 100 users, user 1 a member of rooms 1 to 100
// and the reader of every other message there. Measured:
//   - paging the newest 50 messages of a room,
//   - the unread summary of user 1 (100 rooms, 100,000 messages scanned),
//   - a room's summary checksum (1,000 messages, pages of 50),
// each beside a baseline in the same run: the same SQL stepped through the
// raw SQLite API, touching every column but building no records, decoding no
// blobs and hashing nothing; the difference is the DAO's own work.
//
// The data set is built once per run through the storage itself (pooled
// inserts, 10,000 per pass of the event loop) in KESTRO_BENCH_DIR or the
// system temp folder; the file's size is reported in the context lines.
// KESTRO_BENCH_MESSAGES scales the data set down for a quick run.
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_interface/dao/room_dao.h"
#include "storage/storage_interface/dao/text_message_dao.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_database_registry.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr qint64 roomCount = 1000;
constexpr qint64 userCount = 100;
constexpr qint64 readerUserId = 1;
constexpr qint64 readerRoomCount = 100;
constexpr int pageSize = 50;
constexpr int checksumPageSize = 50;
constexpr qint64 baseUtcMillis = 1700000000000;

StorageImpl *g_storage = nullptr;
qint64 g_messageCount = 1000000;

// Returns the folder named by KESTRO_BENCH_DIR, decoded with the local 8-bit encoding, or
// QDir::tempPath() when the variable is unset or empty.
QString benchFolder()
{
    const QByteArray folder = qgetenv("KESTRO_BENCH_DIR");
    return folder.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(folder);
}

// Lets the event loop commit the pass's transaction.
void endPass()
{
    // Blocks until the database shared with the storage has no open transaction, pumping the event
    // loop meanwhile; a transaction that never ends would keep this loop spinning.
    SQLiteDatabase *database = SQLiteDatabaseRegistry::acquire(g_storage->databaseFilePathName());
    while (database->isInTransaction())
        QCoreApplication::processEvents();
}

void fill()
{
    // Users 1 to 100, all with the same status and timestamps, so no user differs from another
    // except by id and name.
    for (qint64 userId = 1; userId <= userCount; ++userId)
        g_storage->userDao()->insertOrReplaceUser(User(userId, QStringLiteral("user%1").arg(userId),
                                                       QStringLiteral("hash"), UserStatus::Active, false,
                                                       UserProperties(), baseUtcMillis, baseUtcMillis));
    for (qint64 roomId = 1; roomId <= roomCount; ++roomId)
        g_storage->roomDao()->insertOrReplaceRoom(Room(roomId, RoomType::Public, QStringLiteral("room%1").arg(roomId),
                                                       RoomProperties(), baseUtcMillis, baseUtcMillis));
    // Only rooms 1 to readerRoomCount get a membership for the reader, so the unread summary
    // covers 100 of the 1,000 rooms.
    for (qint64 roomId = 1; roomId <= readerRoomCount; ++roomId)
        g_storage->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
            UserToRoomRelation(readerUserId, roomId, UserToRoomRelationProperties()));
    // The users, rooms and memberships are committed in a pass of their own before any message is
    // inserted.
    endPass();

    TextMessageDao *dao = g_storage->textMessageDao();
    // Indexed by room id directly, so slot 0 is unused; a 0 entry means the room has no top-level
    // message yet.
    QList<qint64> lastTopLevelIdOfRoom(roomCount + 1, 0);
    for (qint64 n = 0; n < g_messageCount; ++n) {
        const qint64 id = dao->nextTextMessageId();
        // Round robin over the rooms: n = 0 goes to room 1, n = 999 to room 1000, and n = 1000 to
        // room 1 again.
        const qint64 roomId = 1 + n % roomCount;
        // The author changes once per round of 1,000 messages: n 0 to 999 by user 1, 1000 to 1999
        // by user 2, wrapping after 100 rounds.
        const qint64 userId = 1 + (n / roomCount) % userCount;
        const qint64 createdUtcMillis = baseUtcMillis + 1000 * n;
        // In the first round no room has a top-level message yet, so n = 4 (room 5) is top-level;
        // n = 1004 (room 5 again) becomes a reply to it.
        const bool isReply = n % 5 == 4 && lastTopLevelIdOfRoom[roomId] > 0;
        TextMessageProperties properties;
        // The author has read its own message from the moment it was created.
        properties.textMessageReadTimestamps().insert(userId, createdUtcMillis);
        // The reader reads only even rounds in its rooms: n 0 to 999 are read, n 1000 to 1999 are
        // not, so about half of each reader room stays unread.
        if (roomId <= readerRoomCount && (n / roomCount) % 2 == 0)
            properties.textMessageReadTimestamps().insert(readerUserId, createdUtcMillis + 500);
        dao->insertTextMessage(TextMessage(id, userId, roomId, isReply ? lastTopLevelIdOfRoom[roomId] : 0,
                                           TextMessageType::Regular, TextMarkupType::TextPlain,
                                           QStringLiteral("Message %1 in room %2: a few words of ordinary chat.")
                                               .arg(id)
                                               .arg(roomId),
                                           properties, createdUtcMillis, createdUtcMillis));
        // Replies never become parents, so every reply points at a top-level message of its own
        // room.
        if (!isReply)
            lastTopLevelIdOfRoom[roomId] = id;
        // A pass ends after every 10,000 inserts (n = 9999, 19999, ...), which bounds how many
        // inserts one transaction holds.
        if (n % 10000 == 9999)
            endPass();
    }
    // Commits the remainder when the message count is not a multiple of 10,000.
    endPass();
}

// The raw handle of the same database file the storage writes, so the baselines read the same
// rows.
sqlite3 *handle()
{
    return SQLiteDatabaseRegistry::acquire(g_storage->databaseFilePathName())->handle();
}

// A raw statement for the baselines, finalized with the object.
class RawStatement
{
public:
    explicit RawStatement(const char *sql)
    {
        // Any prepare failure aborts the whole run, so a SQL text that does not match the schema
        // cannot produce a timing.
        if (sqlite3_prepare_v3(handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) != SQLITE_OK)
            std::abort();
    }
    // Copying is deleted below, so the statement is finalized exactly once.
    ~RawStatement() { sqlite3_finalize(m_statement); }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    // Steps through every row and touches every column; returns the row count.
    qint64 run()
    {
        qint64 rows = 0;
        const int columns = sqlite3_column_count(m_statement);
        while (sqlite3_step(m_statement) == SQLITE_ROW) {
            for (int column = 0; column < columns; ++column) {
                // Blob columns are read as pointer and size; every other column, text included,
                // goes through sqlite3_column_int64 and is converted by SQLite rather than copied
                // out.
                if (sqlite3_column_type(m_statement, column) == SQLITE_BLOB) {
                    benchmark::DoNotOptimize(sqlite3_column_blob(m_statement, column));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(m_statement, column));
                } else {
                    benchmark::DoNotOptimize(sqlite3_column_int64(m_statement, column));
                }
            }
            ++rows;
        }
        // The reset lets the next iteration rebind and rerun the statement; SQLite keeps the
        // bindings across a reset.
        sqlite3_reset(m_statement);
        return rows;
    }

    sqlite3_stmt *statement() const { return m_statement; }

private:
    sqlite3_stmt *m_statement = nullptr;
};

// The newest page is full unless a room holds fewer messages: with KESTRO_BENCH_MESSAGES=20000
// each room has 20, so 20 rows are expected.
qint64 expectedPageSize()
{
    return std::min<qint64>(pageSize, g_messageCount / roomCount);
}

qint64 roomOf(qint64 iteration)
{
    // Rooms spread over the whole set, so one room's pages do not stay hot.
    return 1 + (iteration * 397) % roomCount;
}

void BM_NewestPageOfARoom(benchmark::State &state)
{
    TextMessageDao *dao = g_storage->textMessageDao();
    qint64 iteration = 0;
    for (auto _ : state) {
        const TextMessageSet page =
            dao->selectLatestTextMessagesInRoom(roomOf(iteration++), 0, pageSize, TextMessageWindowBudget::kUnbounded);
        // A page of the wrong size marks the benchmark as failed instead of timing a different
        // amount of work.
        if (page.size() != expectedPageSize())
            state.SkipWithError("short page");
        benchmark::DoNotOptimize(page);
    }
    // Items are counted as pageSize per call, even when expectedPageSize is smaller.
    state.SetItemsProcessed(state.iterations() * pageSize);
}

void BM_NewestPageOfARoom_RawBaseline(benchmark::State &state)
{
    // Bound below to the same room sequence and page size as the DAO benchmark, so both read the
    // same rooms in the same order.
    RawStatement raw(
        "SELECT * FROM TEXT_MESSAGE WHERE ROOM_ID = ? AND TEXT_MESSAGE_ID > ? ORDER BY TEXT_MESSAGE_ID DESC LIMIT ?");
    qint64 iteration = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(raw.statement(), 1, roomOf(iteration++));
        sqlite3_bind_int64(raw.statement(), 2, 0);
        sqlite3_bind_int64(raw.statement(), 3, pageSize);
        if (raw.run() != expectedPageSize())
            state.SkipWithError("short page");
    }
    state.SetItemsProcessed(state.iterations() * pageSize);
}

void BM_UnreadSummaryOfAUserIn100Rooms(benchmark::State &state)
{
    TextMessageDao *dao = g_storage->textMessageDao();
    for (auto _ : state) {
        const UnreadTextMessagesSummary summary = dao->unreadTextMessagesSummaryByUserId(readerUserId);
        // Fails the run unless every one of the reader's 100 rooms appears in the summary.
        if (summary.roomIdToUnreadTextMessageIds().size() != readerRoomCount)
            state.SkipWithError("unexpected summary");
        benchmark::DoNotOptimize(summary);
    }
    // The rows scanned per call: with the default set, 1,000,000 * 100 / 1000 = 100,000 messages
    // in the reader's rooms.
    state.SetItemsProcessed(state.iterations() * (g_messageCount * readerRoomCount / roomCount));
}

void BM_UnreadSummaryOfAUserIn100Rooms_RawBaseline(benchmark::State &state)
{
    // Reads id, room and properties blob of every message in the user's rooms, oldest first; the
    // blob is touched but not decoded.
    RawStatement raw("SELECT TEXT_MESSAGE_ID, ROOM_ID, PROPERTIES FROM TEXT_MESSAGE WHERE ROOM_ID IN (SELECT ROOM_ID "
                     "FROM USER_TO_ROOM_RELATION WHERE USER_ID = ?) ORDER BY TEXT_MESSAGE_ID ASC");
    for (auto _ : state) {
        sqlite3_bind_int64(raw.statement(), 1, readerUserId);
        // The row count is kept from being optimized away but not checked.
        benchmark::DoNotOptimize(raw.run());
    }
    state.SetItemsProcessed(state.iterations() * (g_messageCount * readerRoomCount / roomCount));
}

void BM_SummaryChecksumOfARoom(benchmark::State &state)
{
    TextMessageDao *dao = g_storage->textMessageDao();
    qint64 iteration = 0;
    for (auto _ : state) {
        const QByteArray checksum = dao->textMessageSummaryChecksum(roomOf(iteration++), checksumPageSize);
        benchmark::DoNotOptimize(checksum);
    }
    // Counted as every message of the room, 1,000 with the default set, although the DAO works in
    // pages of checksumPageSize.
    state.SetItemsProcessed(state.iterations() * (g_messageCount / roomCount));
}

void BM_SummaryChecksumOfARoom_RawBaseline(benchmark::State &state)
{
    // Reads only the id and last-modified time of each message in the room, newest first, in one
    // pass with no paging.
    RawStatement raw("SELECT TEXT_MESSAGE_ID, LAST_MODIFIED_UTC_MILLIS FROM TEXT_MESSAGE WHERE ROOM_ID = ? ORDER BY "
                     "TEXT_MESSAGE_ID DESC");
    qint64 iteration = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(raw.statement(), 1, roomOf(iteration++));
        benchmark::DoNotOptimize(raw.run());
    }
    state.SetItemsProcessed(state.iterations() * (g_messageCount / roomCount));
}

BENCHMARK(BM_NewestPageOfARoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewestPageOfARoom_RawBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnreadSummaryOfAUserIn100Rooms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnreadSummaryOfAUserIn100Rooms_RawBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryChecksumOfARoom)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SummaryChecksumOfARoom_RawBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before the storage, since fill pumps its event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // benchmark::Initialize removes the flags it knows; anything left over ends the program with
    // status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const QByteArray messages = qgetenv("KESTRO_BENCH_MESSAGES");
    if (!messages.isEmpty())
        g_messageCount = std::max<qint64>(messages.toLongLong(), roomCount);

    // The XXXXXX part is replaced with a unique suffix, and the folder with the database is
    // removed when dir goes out of scope.
    QTemporaryDir dir(benchFolder() + QStringLiteral("/text_message_dao_bench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("kestro.sqlite"));
    auto storage = std::make_unique<StorageImpl>(path, nullptr);
    g_storage = storage.get();
    QElapsedTimer timer;
    timer.start();
    fill();
    // Covers every insert and every wait in endPass, so it is the full build time of the data set.
    const double fillSeconds = timer.elapsed() / 1000.0;
    // The message count is read back through the DAO after the fill rather than taken from
    // g_messageCount.
    benchmark::AddCustomContext("text_messages", std::to_string(g_storage->textMessageDao()->textMessageCount()));
    benchmark::AddCustomContext("database_MiB",
                                std::to_string(QFileInfo(path).size() / (1024.0 * 1024.0)));
    benchmark::AddCustomContext("fill_seconds", std::to_string(fillSeconds));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The global is cleared before the storage is destroyed, so nothing reaches a storage that is
    // being torn down.
    g_storage = nullptr;
    storage.reset();
    return 0;
}
