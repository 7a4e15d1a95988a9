// Reads of the text message storage over the data set of the text message DAO
// benchmark (1,000,000 messages in 1,000 rooms, every fifth a reply, 100
// users, user 1 a member of rooms 1 to 100 and the reader of every other
// message there), each asked of the bare SQLite DAO and of the storage
// cache's text message DAO in the same run:
//   - paging the newest 50 messages of a room (always SQLite in both),
//   - the unread summary of user 1 (100 rooms),
//   - a room's summary checksum (pages of 50),
//   - a room's id-to-last-modified map and its discussion chart,
//   - the authors of a room,
//   - a message by id (among 10,000 recently read ones),
//   - the issue chart of all rooms,
// and the cost the cache adds to a write: inserting and deleting a message.
// The cached reads are timed warm: every key is read once before timing, as a
// running server has after its first requests (or a loaded snapshot).
//
// The data set is built once per run through the SQLite storage in
// KESTRO_BENCH_DIR or the system temp folder; KESTRO_BENCH_MESSAGES scales it
// down for a quick run.
#include "persistent_data_entities/discussion_chart/discussion_chart.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/issue_board/issue_chart.h"
#include "persistent_data_entities/issue_board/issue_filter.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_cache/impl/room_membership_reader.h"
#include "storage/storage_cache/impl/text_message_cache.h"
#include "storage/storage_cache/storage_cache.h"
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

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

constexpr qint64 roomCount = 1000;
constexpr qint64 userCount = 100;
constexpr qint64 readerUserId = 1;
constexpr qint64 readerRoomCount = 100;
constexpr int pageSize = 50;
constexpr int checksumPageSize = 50;
constexpr qint64 hotMessageCount = 10000;
constexpr qint64 baseUtcMillis = 1700000000000;

StorageImpl *g_sqliteStorage = nullptr;
StorageCache *g_storageCache = nullptr;
qint64 g_messageCount = 1000000;

QString benchFolder()
{
    const QByteArray folder = qgetenv("KESTRO_BENCH_DIR");
    return folder.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(folder);
}

// Lets the event loop commit the pass's transaction.
void endPass()
{
    SQLiteDatabase *database = SQLiteDatabaseRegistry::acquire(g_sqliteStorage->databaseFilePathName());
    while (database->isInTransaction())
        QCoreApplication::processEvents();
}

// The data set of the text message DAO benchmark, written to SQLite directly.
void fill()
{
    for (qint64 userId = 1; userId <= userCount; ++userId)
        g_sqliteStorage->userDao()->insertOrReplaceUser(User(userId, QStringLiteral("user%1").arg(userId),
                                                             QStringLiteral("hash"), UserStatus::Active, false,
                                                             UserProperties(), baseUtcMillis, baseUtcMillis));
    for (qint64 roomId = 1; roomId <= roomCount; ++roomId)
        g_sqliteStorage->roomDao()->insertOrReplaceRoom(Room(roomId, RoomType::Public,
                                                             QStringLiteral("room%1").arg(roomId), RoomProperties(),
                                                             baseUtcMillis, baseUtcMillis));
    for (qint64 roomId = 1; roomId <= readerRoomCount; ++roomId)
        g_sqliteStorage->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
            UserToRoomRelation(readerUserId, roomId, UserToRoomRelationProperties()));
    endPass();

    TextMessageDao *dao = g_sqliteStorage->textMessageDao();
    QList<qint64> lastTopLevelIdOfRoom(roomCount + 1, 0);
    for (qint64 n = 0; n < g_messageCount; ++n) {
        const qint64 id = dao->nextTextMessageId();
        const qint64 roomId = 1 + n % roomCount;
        const qint64 userId = 1 + (n / roomCount) % userCount;
        const qint64 createdUtcMillis = baseUtcMillis + 1000 * n;
        const bool isReply = n % 5 == 4 && lastTopLevelIdOfRoom[roomId] > 0;
        TextMessageProperties properties;
        properties.textMessageReadTimestamps().insert(userId, createdUtcMillis);
        if (roomId <= readerRoomCount && (n / roomCount) % 2 == 0)
            properties.textMessageReadTimestamps().insert(readerUserId, createdUtcMillis + 500);
        dao->insertTextMessage(TextMessage(id, userId, roomId, isReply ? lastTopLevelIdOfRoom[roomId] : 0,
                                           TextMessageType::Regular, TextMarkupType::TextPlain,
                                           QStringLiteral("Message %1 in room %2: a few words of ordinary chat.")
                                               .arg(id)
                                               .arg(roomId),
                                           properties, createdUtcMillis, createdUtcMillis));
        if (!isReply)
            lastTopLevelIdOfRoom[roomId] = id;
        if (n % 10000 == 9999)
            endPass();
    }
    endPass();
}

TextMessageDao *bareDao()
{
    return g_sqliteStorage->textMessageDao();
}

TextMessageDao *cachedDao()
{
    return g_storageCache->textMessageDao();
}

qint64 roomOf(qint64 iteration)
{
    // Rooms spread over the whole set, so one room's pages do not stay hot.
    return 1 + (iteration * 397) % roomCount;
}

qint64 messagesPerRoom()
{
    return g_messageCount / roomCount;
}

// The hot messages: the newest hotMessageCount ids.
qint64 hotMessageOf(qint64 iteration)
{
    const qint64 hotCount = std::min(hotMessageCount, g_messageCount);
    return g_messageCount - hotCount + 1 + (iteration * 7919) % hotCount;
}

// Registers one read twice: against the bare DAO and against the cache, the
// latter after warm(cache).
void registerPair(const char *name, std::function<void(TextMessageDao *, qint64)> read,
                  std::function<void(TextMessageDao *)> warm, qint64 itemsPerRead, benchmark::TimeUnit unit)
{
    for (const bool isCached : {false, true}) {
        const std::string fullName = std::string(name) + (isCached ? "/Cached" : "/Bare");
        benchmark::RegisterBenchmark(fullName.c_str(),
                                     [=](benchmark::State &state) {
                                         TextMessageDao *dao = isCached ? cachedDao() : bareDao();
                                         if (isCached && warm)
                                             warm(dao);
                                         qint64 iteration = 0;
                                         for (auto _ : state)
                                             read(dao, iteration++);
                                         state.SetItemsProcessed(state.iterations() * itemsPerRead);
                                     })
            ->Unit(unit);
    }
}

void warmEveryRoom(const std::function<void(TextMessageDao *, qint64)> &read, TextMessageDao *dao)
{
    for (qint64 iteration = 0; iteration < roomCount; ++iteration)
        read(dao, iteration);
}

qint64 g_nextWriteId = 0;
// The ids each kind of run inserted, for its updates and deletes.
QList<qint64> g_bareWrittenIds;
QList<qint64> g_cachedWrittenIds;
constexpr int writeIterations = 500;

// Reads every room's map, checksum, discussion chart and authors and the
// reader's unread summary through the cache.
void warmCache()
{
    g_storageCache->clear();
    TextMessageDao *dao = cachedDao();
    for (qint64 roomId = 1; roomId <= roomCount; ++roomId) {
        dao->textMessageSummaryChecksum(roomId, checksumPageSize);
        dao->discussionChartByRoomId(roomId);
        dao->selectUserIdsWhoCreatedTextMessagesInRoom(roomId);
    }
    dao->unreadTextMessagesSummaryByUserId(readerUserId);
}

// Registers one kind of write twice, bare and cached, each run a fixed number
// of times; the pass's transaction is committed every 100 writes.
void registerWrites(const char *name, void (*write)(TextMessageDao *, QList<qint64> *, qint64))
{
    for (const bool isCached : {false, true}) {
        const std::string fullName = std::string(name) + (isCached ? "/Cached" : "/Bare");
        benchmark::RegisterBenchmark(fullName.c_str(),
                                     [=](benchmark::State &state) {
                                         if (isCached)
                                             warmCache();
                                         TextMessageDao *dao = isCached ? cachedDao() : bareDao();
                                         QList<qint64> *ids = isCached ? &g_cachedWrittenIds : &g_bareWrittenIds;
                                         qint64 iteration = 0;
                                         for (auto _ : state) {
                                             write(dao, ids, iteration++);
                                             if (iteration % 100 == 0) {
                                                 state.PauseTiming();
                                                 endPass();
                                                 state.ResumeTiming();
                                             }
                                         }
                                         endPass();
                                     })
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(writeIterations);
    }
}

void registerBenchmarks()
{
    g_nextWriteId = g_messageCount + 1;
    registerPair(
        "NewestPageOfARoom",
        [](TextMessageDao *dao, qint64 iteration) {
            benchmark::DoNotOptimize(dao->selectLatestTextMessagesInRoom(roomOf(iteration), 0, pageSize,
                                                                         TextMessageWindowBudget::kUnbounded));
        },
        nullptr, pageSize, benchmark::kMicrosecond);

    registerPair(
        "UnreadSummaryOfAUserIn100Rooms",
        [](TextMessageDao *dao, qint64) {
            const UnreadTextMessagesSummary summary = dao->unreadTextMessagesSummaryByUserId(readerUserId);
            if (summary.roomIdToUnreadTextMessageIds().size() != readerRoomCount)
                std::abort();
        },
        [](TextMessageDao *dao) { dao->unreadTextMessagesSummaryByUserId(readerUserId); },
        messagesPerRoom() * readerRoomCount, benchmark::kMicrosecond);

    const auto checksum = [](TextMessageDao *dao, qint64 iteration) {
        benchmark::DoNotOptimize(dao->textMessageSummaryChecksum(roomOf(iteration), checksumPageSize));
    };
    registerPair("SummaryChecksumOfARoom", checksum, [checksum](TextMessageDao *dao) { warmEveryRoom(checksum, dao); },
                 messagesPerRoom(), benchmark::kMicrosecond);

    const auto map = [](TextMessageDao *dao, qint64 iteration) {
        benchmark::DoNotOptimize(dao->textMessageIdToLastModifiedMap(roomOf(iteration)));
    };
    registerPair("IdToLastModifiedMapOfARoom", map, [map](TextMessageDao *dao) { warmEveryRoom(map, dao); },
                 messagesPerRoom(), benchmark::kMicrosecond);

    const auto chart = [](TextMessageDao *dao, qint64 iteration) {
        benchmark::DoNotOptimize(dao->discussionChartByRoomId(roomOf(iteration)));
    };
    registerPair("DiscussionChartOfARoom", chart, [chart](TextMessageDao *dao) { warmEveryRoom(chart, dao); },
                 messagesPerRoom(), benchmark::kMicrosecond);

    const auto authors = [](TextMessageDao *dao, qint64 iteration) {
        benchmark::DoNotOptimize(dao->selectUserIdsWhoCreatedTextMessagesInRoom(roomOf(iteration)));
    };
    registerPair("AuthorsOfARoom", authors, [authors](TextMessageDao *dao) { warmEveryRoom(authors, dao); },
                 messagesPerRoom(), benchmark::kMicrosecond);

    const auto find = [](TextMessageDao *dao, qint64 iteration) {
        if (dao->findTextMessageByTextMessageId(hotMessageOf(iteration)).isNull())
            std::abort();
    };
    registerPair(
        "MessageById", find,
        [find](TextMessageDao *dao) {
            for (qint64 iteration = 0; iteration < hotMessageCount; ++iteration)
                find(dao, iteration);
        },
        1, benchmark::kMicrosecond);

    const auto issues = [](TextMessageDao *dao, qint64) { benchmark::DoNotOptimize(dao->issueChart(IssueFilter())); };
    registerPair("IssueChartOfAllRooms", issues, [issues](TextMessageDao *dao) { issues(dao, 0); }, g_messageCount,
                 benchmark::kMicrosecond);

    // The write path: the cache reads the message before and after a single
    // write and tells its members, here all warm. The bare runs write behind
    // the cache's back, so the cache is cleared and warmed again before the
    // cached runs of each kind.
    registerWrites("InsertAMessage", [](TextMessageDao *dao, QList<qint64> *ids, qint64 iteration) {
        const qint64 id = g_nextWriteId++;
        TextMessageProperties properties;
        properties.textMessageReadTimestamps().insert(2, baseUtcMillis);
        dao->insertTextMessage(TextMessage(id, 2, roomOf(iteration), 0, TextMessageType::Regular,
                                           TextMarkupType::TextPlain, QStringLiteral("written by the benchmark"),
                                           properties, baseUtcMillis + id, baseUtcMillis + id));
        ids->append(id);
    });
    registerWrites("UpdateAMessage", [](TextMessageDao *dao, QList<qint64> *ids, qint64 iteration) {
        TextMessage textMessage = bareDao()->findTextMessageByTextMessageId(ids->at(iteration % ids->size()));
        textMessage.setText(QStringLiteral("edited %1").arg(iteration));
        textMessage.setLastModifiedUtcMillis(textMessage.lastModifiedUtcMillis() + 1);
        dao->updateTextMessage(textMessage);
    });
    registerWrites("DeleteAMessage", [](TextMessageDao *dao, QList<qint64> *ids, qint64) {
        dao->deleteTextMessageByTextMessageId(ids->takeLast());
    });

    // The snapshot payload of the warm text message cache and reading it back.
    benchmark::RegisterBenchmark("TextMessageCacheSnapshotRoundTrip", [](benchmark::State &state) {
        auto *cache = dynamic_cast<storage_cache_impl::TextMessageCache *>(cachedDao());
        if (!cache)
            std::abort();
        auto *membership = dynamic_cast<storage_cache_impl::RoomMembershipReader *>(g_storageCache);
        if (!membership)
            std::abort();
        storage_cache_impl::TextMessageCache restored(bareDao(), membership);
        qint64 bytes = 0;
        for (auto _ : state) {
            const QByteArray payload = cache->toByteArray();
            if (!restored.fromByteArray(payload))
                std::abort();
            bytes += payload.size();
        }
        state.SetBytesProcessed(bytes);
        state.counters["payload_KiB"] = double(cache->toByteArray().size()) / 1024.0;
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const QByteArray messages = qgetenv("KESTRO_BENCH_MESSAGES");
    if (!messages.isEmpty())
        g_messageCount = std::max<qint64>(messages.toLongLong(), roomCount);

    QTemporaryDir dir(benchFolder() + QStringLiteral("/storage_cache_bench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("kestro.sqlite"));
    g_sqliteStorage = new StorageImpl(path, nullptr);
    QElapsedTimer timer;
    timer.start();
    fill();
    benchmark::AddCustomContext("text_messages", std::to_string(bareDao()->textMessageCount()));
    benchmark::AddCustomContext("database_MiB", std::to_string(QFileInfo(path).size() / (1024.0 * 1024.0)));
    benchmark::AddCustomContext("fill_seconds", std::to_string(timer.elapsed() / 1000.0));

    // The storage cache owns the SQLite storage from here on.
    g_storageCache = StorageCache::create(g_sqliteStorage, nullptr);
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_storageCache;
    return 0;
}
