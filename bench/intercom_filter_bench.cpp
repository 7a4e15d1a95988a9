// Intercom summaries filtered per second on the main thread, as the server
// filters them when a client sets its summary or memberships change: each of
// the four lists holds 50 rooms, and every room costs one watcher built,
// decided and destroyed. The users of 1,000 take their turns, beside as many
// bare effectiveRoomPermissions calls (200 per user) in the same run.
//
// The engine runs over the storage cache on the SQLite storage in a temporary
// file under KESTRO_BENCH_DIR or the system temp folder, as the server runs;
// every key is read once before timing, as a running server has.
#include "engine/engine.h"
#include "engine/impl/engine_impl.h"
#include "engine/room_engine.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "permission_watchers/calls_and_intercom/filter_user_intercom_summary_by_permissions.h"
#include "permission_watchers/effective_permissions.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr qint64 kIntercomBenchUserCount = 1000;
constexpr qint64 kIntercomBenchRoomCount = 50;
constexpr qint64 kIntercomBenchFirstUserId = 1;
constexpr qint64 kIntercomBenchFirstRoomId = 1;

Engine *g_intercomBenchEngine = nullptr;
QList<qint64> g_intercomBenchRoomIds;

QString intercomBenchFolder()
{
    const QByteArray folder = qgetenv("KESTRO_BENCH_DIR");
    return folder.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(folder);
}

qint64 intercomBenchUserAt(qint64 iteration)
{
    return kIntercomBenchFirstUserId + iteration % kIntercomBenchUserCount;
}

// The user listens, talks, watches and streams in all 50 rooms, listed from
// the highest id down, so that every insertion into the result is at its front.
UserIntercomSummary intercomBenchSummary(qint64 userId)
{
    QList<qint64> rooms(g_intercomBenchRoomIds.crbegin(), g_intercomBenchRoomIds.crend());
    const IntercomPeers peers(rooms);
    return UserIntercomSummary(userId, peers, peers, peers, peers);
}

// 1,000 active users, none an administrator, all members of 50 public rooms.
void fillIntercomBenchData()
{
    for (qint64 i = 0; i < kIntercomBenchUserCount; ++i) {
        const qint64 userId = kIntercomBenchFirstUserId + i;
        g_intercomBenchEngine->userEngine()->createUser(User(userId, QStringLiteral("user%1").arg(userId),
                                                             QStringLiteral("hash"), UserStatus::Active, false,
                                                             UserProperties(), 1000, 1000));
    }
    for (qint64 r = 0; r < kIntercomBenchRoomCount; ++r) {
        const qint64 roomId = kIntercomBenchFirstRoomId + r;
        QList<UserToRoomRelation> relations;
        for (qint64 i = 0; i < kIntercomBenchUserCount; ++i) {
            relations.append(UserToRoomRelation(kIntercomBenchFirstUserId + i, roomId, UserToRoomRelationProperties()));
        }
        g_intercomBenchEngine->roomEngine()->createRoom(
            Room(roomId, RoomType::Public, QStringLiteral("Room %1").arg(roomId), RoomProperties(), 1000, 1000),
            relations);
        g_intercomBenchRoomIds.append(roomId);
    }
    g_intercomBenchEngine->serverPropertyEngine()->setBasicPublicRoomPermissions(RoomPermissions::allGranted());
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

void warmIntercomBenchCaches()
{
    for (qint64 i = 0; i < kIntercomBenchUserCount; ++i) {
        const UserIntercomSummary filtered =
            filterUserIntercomSummaryByPermissions(intercomBenchSummary(intercomBenchUserAt(i)), g_intercomBenchEngine);
        if (filtered.peersToStreamCameraTo().roomIds() != g_intercomBenchRoomIds) {
            std::fprintf(stderr, "user %lld lost a room\n", static_cast<long long>(intercomBenchUserAt(i)));
            std::exit(1);
        }
    }
}

void BM_BareEffectiveRoomPermissions(benchmark::State &state)
{
    qint64 iteration = 0;
    for (auto _ : state) {
        const qint64 userId = intercomBenchUserAt(iteration++);
        // As many calls as one filtered summary makes: four lists of 50 rooms.
        for (int list = 0; list < 4; ++list) {
            for (const qint64 roomId : g_intercomBenchRoomIds) {
                const RoomPermissions permissions = effectiveRoomPermissions(userId, roomId, g_intercomBenchEngine);
                benchmark::DoNotOptimize(permissions.canIntercomListen());
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FilterIntercomSummary(benchmark::State &state)
{
    qint64 iteration = 0;
    for (auto _ : state) {
        const UserIntercomSummary summary = intercomBenchSummary(intercomBenchUserAt(iteration++));
        const UserIntercomSummary filtered = filterUserIntercomSummaryByPermissions(summary, g_intercomBenchEngine);
        benchmark::DoNotOptimize(filtered.peersToReceiveAudioFrom().roomIds().size());
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_BareEffectiveRoomPermissions);
BENCHMARK(BM_FilterIntercomSummary);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    QTemporaryDir dir(intercomBenchFolder() + QStringLiteral("/intercom_filter_bench-XXXXXX"));
    Storage *storage =
        StorageCache::create(new StorageImpl(dir.filePath(QStringLiteral("kestro.sqlite")), nullptr), nullptr);
    g_intercomBenchEngine = new engine_impl::EngineImpl(storage, nullptr);
    fillIntercomBenchData();
    warmIntercomBenchCaches();
    benchmark::AddCustomContext("users", std::to_string(kIntercomBenchUserCount));
    benchmark::AddCustomContext("rooms_per_list", std::to_string(kIntercomBenchRoomCount));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_intercomBenchEngine;
    QCoreApplication::processEvents();
    return 0;
}
