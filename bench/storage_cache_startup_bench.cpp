// Start-up time to the first answer over a large database: 100,000 users,
// 1,000 rooms with 1,000 members each (1,000,000 memberships) and 1,000
// messages each (1,000,000 messages, every tenth one a reply), each message
// read by its author only.
//
// One iteration opens the database file and answers the first request(s) of
// reconnecting users: the login's user lookup by name, the user's unread
// summary and the summary checksums (50 per page) of the user's ten rooms.
// range(0) is the number of users answered (the first one, or all 100 that
// the previous run served). Three ways:
// - BareSqlite: the SQLite storage alone, as the baseline;
// - CacheWithoutSnapshot: the storage cache starting empty;
// - CacheWithSnapshot: the storage cache loading the snapshot that the
//   previous run saved after serving those 100 users.
// Closing the storage (which saves the next snapshot) is not timed.
//
// The database is built once per process in KESTRO_BENCH_DIR (or the system
// temp folder); it stays in the page cache, so the figures are warm starts.
// The counter snapshot_bytes is the size of the snapshot loaded.
//
// FirstUserLookupBare and FirstUserLookupCache time the login's user lookup
// alone, on a file of users only (see UserBenchDatabase); run them apart with
// --benchmark_filter='FirstUserLookup|AllUsers' (AllUsersBare and
// AllUsersCache: the first answer that needs every user).
#include "persistent_data_entities/local_data/local_data_item.h"
#include "persistent_data_entities/local_data/local_data_item_data_type.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/summary/unread_text_messages_summary.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_properties.h"
#include "persistent_data_entities/user/user_set.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_interface/dao/local_data_item_dao.h"
#include "storage/storage_interface/dao/room_dao.h"
#include "storage/storage_interface/dao/text_message_dao.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr qint64 UserCount = 100000;
constexpr qint64 RoomCount = 1000;
constexpr qint64 RoomsPerUser = 10;
constexpr qint64 MessagesPerRoom = 1000;
constexpr qint64 ServedUserCount = 100;
constexpr int PageSize = 50;

QString benchFolder()
{
    const QByteArray folder = qgetenv("KESTRO_BENCH_DIR");
    return folder.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(folder);
}

// The k-th room of a user; every room gets exactly 1,000 members.
qint64 roomOfUser(qint64 userId, qint64 k)
{
    return ((userId - 1) % RoomCount + k * 97) % RoomCount + 1;
}

// Lets the event loop commit the pass's transaction.
void finishPass()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The database file, built on first use.
class BenchDatabase
{
public:
    static BenchDatabase &instance()
    {
        static BenchDatabase database;
        return database;
    }

    QString path() const { return m_dir.filePath(QStringLiteral("startup.sqlite")); }

private:
    BenchDatabase()
        : m_dir(benchFolder() + QStringLiteral("/storage_cache_startup_bench-XXXXXX"))
    {
        QElapsedTimer timer;
        timer.start();
        StorageImpl storage(path(), nullptr);
        qint64 writes = 0;
        const auto written = [&writes] {
            if (++writes % 50000 == 0)
                finishPass();
        };
        for (qint64 roomId = 1; roomId <= RoomCount; ++roomId) {
            storage.roomDao()->insertOrReplaceRoom(
                Room(roomId, RoomType::Public, QStringLiteral("room %1").arg(roomId), RoomProperties(), 1000, 1000));
            written();
        }
        for (qint64 userId = 1; userId <= UserCount; ++userId) {
            storage.userDao()->insertOrReplaceUser(User(userId, QStringLiteral("user%1").arg(userId),
                                                        QStringLiteral("hash"), UserStatus::Active, false,
                                                        UserProperties(), 1000, 1000));
            written();
            for (qint64 k = 0; k < RoomsPerUser; ++k) {
                storage.userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
                    UserToRoomRelation(userId, roomOfUser(userId, k), UserToRoomRelationProperties()));
                written();
            }
        }
        qint64 textMessageId = 0;
        for (qint64 roomId = 1; roomId <= RoomCount; ++roomId) {
            qint64 topLevelId = 0;
            for (qint64 i = 0; i < MessagesPerRoom; ++i) {
                ++textMessageId;
                // Authors are members of the room: the users whose first room it is.
                const qint64 authorId = roomId + (i % (UserCount / RoomCount)) * RoomCount;
                const bool isReply = i % 10 == 9;
                if (!isReply)
                    topLevelId = textMessageId;
                TextMessageProperties properties;
                properties.textMessageReadTimestamps().insert(authorId, 5000 + textMessageId);
                storage.textMessageDao()->insertTextMessage(
                    TextMessage(textMessageId, authorId, roomId, isReply ? topLevelId : 0, TextMessageType::Regular,
                                TextMarkupType::TextPlain, QStringLiteral("message %1").arg(textMessageId),
                                properties, 5000 + textMessageId, 5000 + textMessageId));
                written();
            }
        }
        finishPass();
        std::fprintf(stderr, "built %lld users, %lld memberships and %lld messages in %.1f s\n",
                     static_cast<long long>(UserCount), static_cast<long long>(UserCount * RoomsPerUser),
                     static_cast<long long>(textMessageId), double(timer.elapsed()) / 1000);
    }

    QTemporaryDir m_dir;
};

// The first answer of each of the first userCount users.
void answerFirstRequests(Storage *storage, qint64 userCount)
{
    for (qint64 userId = 1; userId <= userCount; ++userId) {
        benchmark::DoNotOptimize(storage->userDao()->findUserByUserName(QStringLiteral("user%1").arg(userId)));
        const UnreadTextMessagesSummary summary = storage->textMessageDao()->unreadTextMessagesSummaryByUserId(userId);
        if (summary.roomIdToUnreadTextMessageIds().size() != RoomsPerUser) {
            std::fprintf(stderr, "unexpected summary of user %lld\n", static_cast<long long>(userId));
            std::abort();
        }
        for (qint64 k = 0; k < RoomsPerUser; ++k)
            benchmark::DoNotOptimize(
                storage->textMessageDao()->textMessageSummaryChecksum(roomOfUser(userId, k), PageSize));
    }
}

qint64 snapshotSize(Storage *storage)
{
    const LocalDataItemList items =
        storage->localDataItemDao()->selectLocalDataItemsByDataType(LocalDataItemDataType::StorageCache, -1);
    return items.isEmpty() ? 0 : items.last().data().size();
}

// Leaves the snapshot of a run that served ServedUserCount users in the file
// (or no snapshot at all).
void prepareSnapshot(bool withSnapshot)
{
    if (withSnapshot) {
        StorageImpl probe(BenchDatabase::instance().path(), nullptr);
        if (snapshotSize(&probe) > 0)
            return;
    }
    {
        StorageCache *cache = StorageCache::create(new StorageImpl(BenchDatabase::instance().path(), nullptr), nullptr);
        if (withSnapshot)
            answerFirstRequests(cache, ServedUserCount);
        finishPass();
        delete cache;
    }
    if (!withSnapshot) {
        StorageImpl storage(BenchDatabase::instance().path(), nullptr);
        storage.localDataItemDao()->deleteLocalDataItemsByDataType(LocalDataItemDataType::StorageCache);
        finishPass();
    }
}

void BM_BareSqlite(benchmark::State &state)
{
    const QString path = BenchDatabase::instance().path();
    for (auto _ : state) {
        auto storage = std::make_unique<StorageImpl>(path, nullptr);
        answerFirstRequests(storage.get(), state.range(0));
        state.PauseTiming();
        finishPass();
        storage.reset();
        state.ResumeTiming();
    }
}

void runCache(benchmark::State &state, bool withSnapshot)
{
    const QString path = BenchDatabase::instance().path();
    qint64 loadedSnapshotSize = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepareSnapshot(withSnapshot);
        if (withSnapshot) {
            StorageImpl probe(path, nullptr);
            loadedSnapshotSize = snapshotSize(&probe);
        }
        state.ResumeTiming();

        StorageCache *cache = StorageCache::create(new StorageImpl(path, nullptr), nullptr);
        answerFirstRequests(cache, state.range(0));

        state.PauseTiming();
        finishPass();
        delete cache; // saves the snapshot for the next iteration
        state.ResumeTiming();
    }
    state.counters["snapshot_bytes"] = double(loadedSnapshotSize);
}

void BM_CacheWithoutSnapshot(benchmark::State &state)
{
    runCache(state, false);
}

void BM_CacheWithSnapshot(benchmark::State &state)
{
    runCache(state, true);
}

// The login's user lookup alone, over a file of 100,000 users with a small
// profile each (names, one e-mail address): the first answer after opening the
// storage, bare and through the storage cache, which loads the user table for
// it. The file is built once per process.
class UserBenchDatabase
{
public:
    static UserBenchDatabase &instance()
    {
        static UserBenchDatabase database;
        return database;
    }

    QString path() const { return m_dir.filePath(QStringLiteral("users.sqlite")); }

private:
    UserBenchDatabase()
        : m_dir(benchFolder() + QStringLiteral("/storage_cache_startup_bench_users-XXXXXX"))
    {
        StorageImpl storage(path(), nullptr);
        for (qint64 userId = 1; userId <= UserCount; ++userId) {
            UserProperties properties;
            properties.setFirstName(QStringLiteral("First%1").arg(userId));
            properties.setLastName(QStringLiteral("Last%1").arg(userId));
            properties.setEmailAddress(QStringLiteral("user%1@example.com").arg(userId));
            storage.userDao()->insertOrReplaceUser(User(userId, QStringLiteral("user%1").arg(userId),
                                                        User::hashPassword(QStringLiteral("secret")),
                                                        UserStatus::Active, userId == 1, properties, 1000, 1000));
            if (userId % 50000 == 0)
                finishPass();
        }
        finishPass();
    }

    QTemporaryDir m_dir;
};

const QString firstLoginUserName = QStringLiteral("user%1").arg(UserCount / 2);

void BM_FirstUserLookupBare(benchmark::State &state)
{
    const QString path = UserBenchDatabase::instance().path();
    for (auto _ : state) {
        auto storage = std::make_unique<StorageImpl>(path, nullptr);
        if (storage->userDao()->findUserByUserName(firstLoginUserName).isNull())
            state.SkipWithError("user not found");
        state.PauseTiming();
        storage.reset();
        state.ResumeTiming();
    }
}

void BM_FirstUserLookupCache(benchmark::State &state)
{
    const QString path = UserBenchDatabase::instance().path();
    for (auto _ : state) {
        StorageCache *cache = StorageCache::create(new StorageImpl(path, nullptr), nullptr);
        if (cache->userDao()->findUserByUserName(firstLoginUserName).isNull())
            state.SkipWithError("user not found");
        state.PauseTiming();
        delete cache;
        // The next start finds no snapshot, as after a stop that saved none.
        {
            StorageImpl storage(path, nullptr);
            storage.localDataItemDao()->deleteLocalDataItemsByDataType(LocalDataItemDataType::StorageCache);
            finishPass();
        }
        state.ResumeTiming();
    }
}

// The first answer that needs every user (a user list, a search): the
// cache's one load of the table, beside the same select on the bare storage.
void BM_AllUsersBare(benchmark::State &state)
{
    const QString path = UserBenchDatabase::instance().path();
    for (auto _ : state) {
        auto storage = std::make_unique<StorageImpl>(path, nullptr);
        if (storage->userDao()->selectAllUsers().size() != UserCount)
            state.SkipWithError("users missing");
        state.PauseTiming();
        storage.reset();
        state.ResumeTiming();
    }
}

void BM_AllUsersCache(benchmark::State &state)
{
    const QString path = UserBenchDatabase::instance().path();
    for (auto _ : state) {
        StorageCache *cache = StorageCache::create(new StorageImpl(path, nullptr), nullptr);
        if (cache->userDao()->selectAllUsers().size() != UserCount)
            state.SkipWithError("users missing");
        state.PauseTiming();
        delete cache;
        {
            StorageImpl storage(path, nullptr);
            storage.localDataItemDao()->deleteLocalDataItemsByDataType(LocalDataItemDataType::StorageCache);
            finishPass();
        }
        state.ResumeTiming();
    }
}

BENCHMARK(BM_FirstUserLookupBare)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstUserLookupCache)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllUsersBare)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllUsersCache)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqlite)->Arg(1)->Arg(ServedUserCount)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheWithoutSnapshot)->Arg(1)->Arg(ServedUserCount)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheWithSnapshot)->Arg(1)->Arg(ServedUserCount)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
