// The cost of a nickname change for the room display names: one member of a
// public room without a name (5,000 members, every one of them a cached
// viewer) changes the nickname, and the watcher refreshes the room's cached
// entries (the name lists all 5,000 users). Beside it, in the same run, one
// computation of the naming rule for that room, the unit the refresh would
// pay per viewer if it computed the name for each. And one member leaving and
// joining that room again: two refreshes, each naming all cached viewers anew.
//
// The engine runs over the storage cache on the SQLite storage in a temporary
// file under KESTRO_BENCH_DIR or the system temp folder, as the server runs.
#include "engine/engine.h"
#include "engine/impl/engine_impl.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "permission_watchers/room_display_names/rooms_display_names_watcher.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kNamesBenchMemberCount = 5000;
constexpr qint64 kNamesBenchRoomId = 1;
constexpr qint64 kNamesBenchRenamedUserId = 1;

Engine *g_namesEngine = nullptr;

QString namesBenchFolder()
{
    const QByteArray folder = qgetenv("KESTRO_BENCH_DIR");
    return folder.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(folder);
}

void commitNamesBenchPass()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

void fillNamesBenchData()
{
    QList<UserToRoomRelation> relations;
    for (qint64 userId = 1; userId <= kNamesBenchMemberCount; ++userId) {
        UserProperties properties;
        properties.setFirstName(QStringLiteral("First%1").arg(userId));
        properties.setLastName(QStringLiteral("Last%1").arg(userId));
        g_namesEngine->userEngine()->createUser(User(userId, QStringLiteral("user%1").arg(userId),
                                                     QStringLiteral("hash"), UserStatus::Active, false, properties,
                                                     1000, 1000));
        relations.append(UserToRoomRelation(userId, kNamesBenchRoomId, UserToRoomRelationProperties()));
    }
    g_namesEngine->roomEngine()->createRoom(
        Room(kNamesBenchRoomId, RoomType::Public, QString(), RoomProperties(), 1000, 1000), relations);
    commitNamesBenchPass();
}

void BM_NamingRuleOnce(benchmark::State &state)
{
    for (auto _ : state) {
        const QString name =
            RoomsDisplayNamesWatcher::computeRoomDisplayName(kNamesBenchRoomId, kNamesBenchRenamedUserId, g_namesEngine);
        benchmark::DoNotOptimize(name.size());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NicknameChangeWithCachedViewers(benchmark::State &state)
{
    RoomsDisplayNamesWatcher *watcher = RoomsDisplayNamesWatcher::instance(g_namesEngine);
    for (qint64 viewer = 1; viewer <= kNamesBenchMemberCount; ++viewer) {
        watcher->roomDisplayName(kNamesBenchRoomId, viewer);
    }
    qint64 reported = 0;
    const QMetaObject::Connection connection = QObject::connect(
        watcher, &RoomsDisplayNamesWatcher::roomDisplayNameChanged, [&reported] { ++reported; });
    const User user = g_namesEngine->userEngine()->findUserByUserId(kNamesBenchRenamedUserId);
    qint64 round = 0;
    for (auto _ : state) {
        UserProperties properties = user.properties();
        properties.setNickname(QStringLiteral("Nick%1").arg(++round));
        g_namesEngine->userEngine()->updateUser(User(user.userId(), user.userName(), user.passwordHash(),
                                                     user.status(), user.isAdmin(), properties,
                                                     user.createdUtcMillis(), 2000 + round));
        state.PauseTiming();
        commitNamesBenchPass();
        state.ResumeTiming();
    }
    QObject::disconnect(connection);
    state.SetItemsProcessed(state.iterations());
    state.counters["reported_per_change"] = double(reported) / double(state.iterations());
}

void BM_MemberLeavesAndJoinsWithCachedViewers(benchmark::State &state)
{
    RoomsDisplayNamesWatcher *watcher = RoomsDisplayNamesWatcher::instance(g_namesEngine);
    for (qint64 viewer = 1; viewer <= kNamesBenchMemberCount; ++viewer) {
        watcher->roomDisplayName(kNamesBenchRoomId, viewer);
    }
    qint64 reported = 0;
    const QMetaObject::Connection connection =
        QObject::connect(watcher, &RoomsDisplayNamesWatcher::roomDisplayNameChanged, [&reported] { ++reported; });
    UserToRoomRelationEngine *relations = g_namesEngine->userToRoomRelationEngine();
    for (auto _ : state) {
        relations->deleteUserToRoomRelation(kNamesBenchMemberCount, kNamesBenchRoomId);
        relations->createUserToRoomRelation(
            UserToRoomRelation(kNamesBenchMemberCount, kNamesBenchRoomId, UserToRoomRelationProperties()));
        state.PauseTiming();
        commitNamesBenchPass();
        state.ResumeTiming();
    }
    QObject::disconnect(connection);
    state.SetItemsProcessed(state.iterations());
    state.counters["reported_per_leave_and_join"] = double(reported) / double(state.iterations());
}

BENCHMARK(BM_NamingRuleOnce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NicknameChangeWithCachedViewers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemberLeavesAndJoinsWithCachedViewers)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    QTemporaryDir dir(namesBenchFolder() + QStringLiteral("/rooms_display_names_bench-XXXXXX"));
    Storage *storage =
        StorageCache::create(new StorageImpl(dir.filePath(QStringLiteral("kestro.sqlite")), nullptr), nullptr);
    g_namesEngine = new engine_impl::EngineImpl(storage, nullptr);
    fillNamesBenchData();
    benchmark::AddCustomContext("room_members", std::to_string(kNamesBenchMemberCount));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_namesEngine;
    QCoreApplication::processEvents();
    return 0;
}
