// Building the users-to-rooms chart of a user who is no administrator and a
// member of 50 rooms, on a server of 10,000 users, 1,000 public rooms of 100
// members each and 1,000,000 text messages, beside reading all users
// (UserEngine::selectAllUsers) in the same run: the chart of an administrator
// costs about that much, the chart of anyone else should cost less.
//
// The data set is written through the SQLite storage in a temporary file
// under KESTRO_BENCH_DIR or the system temp folder; the engine then runs over
// the storage cache around it, as the server runs, and every key is read
// once before timing. KESTRO_BENCH_MESSAGES scales the messages down for a
// quick run.
#include "engine/engine.h"
#include "engine/impl/engine_impl.h"
#include "engine/user_engine.h"
#include "permission_watchers/engine_readers/users_to_rooms_chart_builder.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_interface/dao/room_dao.h"
#include "storage/storage_interface/dao/text_message_dao.h"
#include "storage/storage_interface/dao/user_dao.h"
#include "storage/storage_interface/dao/user_to_room_relation_dao.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_database_registry.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr qint64 kChartBenchUserCount = 10000;
constexpr qint64 kChartBenchRoomCount = 1000;
constexpr qint64 kChartBenchMembersPerRoom = 100;
constexpr qint64 kChartBenchRequesterRoomCount = 50;
constexpr qint64 kChartBenchRequesterId = 1;

StorageImpl *g_chartSqliteStorage = nullptr;
Engine *g_chartEngine = nullptr;
qint64 g_chartMessageCount = 1000000;

QString chartBenchFolder()
{
    const QByteArray folder = qgetenv("KESTRO_BENCH_DIR");
    return folder.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(folder);
}

// Lets the event loop commit the pass's transaction.
void commitChartBenchPass()
{
    SQLiteDatabase *database = SQLiteDatabaseRegistry::acquire(g_chartSqliteStorage->databaseFilePathName());
    while (database->isInTransaction()) {
        QCoreApplication::processEvents();
    }
}

// Room r has the 100 users r*10+1 ... (wrapping around); the requester is
// added to rooms 1 to 50. Messages go round the rooms, each by a member.
void fillChartBenchData()
{
    for (qint64 userId = 1; userId <= kChartBenchUserCount; ++userId) {
        g_chartSqliteStorage->userDao()->insertOrReplaceUser(User(userId, QStringLiteral("user%1").arg(userId),
                                                                  QStringLiteral("hash"), UserStatus::Active, false,
                                                                  UserProperties(), 1000, 1000 + userId));
    }
    for (qint64 roomId = 1; roomId <= kChartBenchRoomCount; ++roomId) {
        g_chartSqliteStorage->roomDao()->insertOrReplaceRoom(Room(roomId, RoomType::Public,
                                                                  QStringLiteral("room%1").arg(roomId),
                                                                  RoomProperties(), 1000, 2000 + roomId));
        for (qint64 i = 0; i < kChartBenchMembersPerRoom; ++i) {
            const qint64 userId = 1 + (roomId * 10 + i) % kChartBenchUserCount;
            g_chartSqliteStorage->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
                UserToRoomRelation(userId, roomId, UserToRoomRelationProperties()));
        }
        if (roomId <= kChartBenchRequesterRoomCount) {
            g_chartSqliteStorage->userToRoomRelationDao()->insertOrReplaceUserToRoomRelation(
                UserToRoomRelation(kChartBenchRequesterId, roomId, UserToRoomRelationProperties()));
        }
    }
    commitChartBenchPass();

    TextMessageDao *dao = g_chartSqliteStorage->textMessageDao();
    for (qint64 n = 0; n < g_chartMessageCount; ++n) {
        const qint64 id = n + 1;
        const qint64 roomId = 1 + n % kChartBenchRoomCount;
        const qint64 userId = 1 + (roomId * 10 + (n / kChartBenchRoomCount) % kChartBenchMembersPerRoom)
                                      % kChartBenchUserCount;
        dao->insertTextMessage(TextMessage(id, userId, roomId, 0, TextMessageType::Regular,
                                           TextMarkupType::TextPlain,
                                           QStringLiteral("Message %1: a few words of ordinary chat.").arg(id),
                                           TextMessageProperties(), 1000 + n, 1000 + n));
        if (n % 10000 == 9999) {
            commitChartBenchPass();
        }
    }
    commitChartBenchPass();
}

void BM_SelectAllUsers(benchmark::State &state)
{
    for (auto _ : state) {
        const UserSet users = g_chartEngine->userEngine()->selectAllUsers();
        benchmark::DoNotOptimize(users.size());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ChartOfMemberOfFiftyRooms(benchmark::State &state)
{
    qsizetype users = 0;
    for (auto _ : state) {
        const UsersToRoomsChart chart = UsersToRoomsChartBuilder(kChartBenchRequesterId, g_chartEngine).build();
        users = chart.userIdToLastModifiedPairs().size();
        benchmark::DoNotOptimize(users);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["chart_users"] = double(users);
}

BENCHMARK(BM_SelectAllUsers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartOfMemberOfFiftyRooms)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const QByteArray messages = qgetenv("KESTRO_BENCH_MESSAGES");
    if (!messages.isEmpty()) {
        g_chartMessageCount = std::max<qint64>(messages.toLongLong(), kChartBenchRoomCount);
    }
    QTemporaryDir dir(chartBenchFolder() + QStringLiteral("/users_to_rooms_chart_bench-XXXXXX"));
    g_chartSqliteStorage = new StorageImpl(dir.filePath(QStringLiteral("kestro.sqlite")), nullptr);
    QElapsedTimer timer;
    timer.start();
    fillChartBenchData();
    benchmark::AddCustomContext("text_messages", std::to_string(g_chartMessageCount));
    benchmark::AddCustomContext("fill_seconds", std::to_string(timer.elapsed() / 1000.0));

    // The engine owns the storage cache, which owns the SQLite storage.
    g_chartEngine = new engine_impl::EngineImpl(StorageCache::create(g_chartSqliteStorage, nullptr), nullptr);
    UsersToRoomsChartBuilder(kChartBenchRequesterId, g_chartEngine).build();
    g_chartEngine->userEngine()->selectAllUsers();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_chartEngine;
    QCoreApplication::processEvents();
    return 0;
}
