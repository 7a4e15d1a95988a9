// Permission checks per second on the main thread, as the permission checker
// makes them: each check builds its watcher, which decides in its
// constructor, reads the answer and destroys the watcher.
//   - a typing broadcast (sending into the main thread of a room),
//   - creating a Regular text message in the room,
//   - creating an issue in the room (one nested watcher more),
// each for the members of one public room of 1,000 members in turn, beside
// the bare engine look-up of a membership in the same run.
//
// The engine runs over the storage cache on the SQLite storage in a temporary
// file under KESTRO_BENCH_DIR or the system temp folder, as the server runs;
// every key is read once before timing, as a running server has.
#include "engine/engine.h"
#include "engine/impl/engine_impl.h"
#include "engine/room_engine.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "permission_watchers/room_content/create_text_message_permission_watcher.h"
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

constexpr qint64 kBenchMemberCount = 1000;
constexpr qint64 kBenchRoomId = 1;
constexpr qint64 kBenchFirstUserId = 1;

Engine *g_engine = nullptr;

QString permissionBenchFolder()
{
    const QByteArray folder = qgetenv("KESTRO_BENCH_DIR");
    return folder.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(folder);
}

// The members in turn, so that no single key stays hot.
qint64 memberAt(qint64 iteration)
{
    return kBenchFirstUserId + iteration % kBenchMemberCount;
}

// 1,000 active users, none an administrator, all members of one public room
// whose first member moderates it.
void fillPermissionBenchData()
{
    QList<UserToRoomRelation> relations;
    for (qint64 i = 0; i < kBenchMemberCount; ++i) {
        const qint64 userId = kBenchFirstUserId + i;
        g_engine->userEngine()->createUser(User(userId, QStringLiteral("user%1").arg(userId), QStringLiteral("hash"),
                                                UserStatus::Active, false, UserProperties(), 1000, 1000));
        UserToRoomRelationProperties properties;
        properties.setIsModerator(i == 0);
        relations.append(UserToRoomRelation(userId, kBenchRoomId, properties));
    }
    g_engine->roomEngine()->createRoom(
        Room(kBenchRoomId, RoomType::Public, QStringLiteral("All hands"), RoomProperties(), 1000, 1000), relations);
    g_engine->serverPropertyEngine()->setBasicPublicRoomPermissions(RoomPermissions::allGranted());
    // Let the event loop commit the pass's writes.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
}

void warmPermissionBenchCaches()
{
    for (qint64 i = 0; i < kBenchMemberCount; ++i) {
        if (!CreateTextMessagePermissionWatcher(kBenchRoomId, false, memberAt(i), g_engine, nullptr)
                 .permission()
                 .isGranted()) {
            std::fprintf(stderr, "member %lld is not granted\n", static_cast<long long>(memberAt(i)));
            std::exit(1);
        }
    }
}

void BM_BareMembershipLookup(benchmark::State &state)
{
    UserToRoomRelationEngine *relationEngine = g_engine->userToRoomRelationEngine();
    qint64 iteration = 0;
    for (auto _ : state) {
        const UserToRoomRelation relation =
            relationEngine->findUserToRoomRelationByUserIdAndRoomId(memberAt(iteration++), kBenchRoomId);
        benchmark::DoNotOptimize(relation.isNull());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TypingBroadcastCheck(benchmark::State &state)
{
    qint64 iteration = 0;
    for (auto _ : state) {
        // A typing broadcast is checked as a Regular message into the main thread.
        const bool granted = CreateTextMessagePermissionWatcher(kBenchRoomId, false, TextMessageType::Regular,
                                                                memberAt(iteration++), g_engine, nullptr)
                                 .permission()
                                 .isGranted();
        benchmark::DoNotOptimize(granted);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CreateTextMessageCheck(benchmark::State &state)
{
    qint64 iteration = 0;
    for (auto _ : state) {
        const bool granted =
            CreateTextMessagePermissionWatcher(kBenchRoomId, false, memberAt(iteration++), g_engine, nullptr)
                .permission()
                .isGranted();
        benchmark::DoNotOptimize(granted);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CreateIssueCheck(benchmark::State &state)
{
    qint64 iteration = 0;
    for (auto _ : state) {
        const bool granted = CreateTextMessagePermissionWatcher(kBenchRoomId, false, TextMessageType::Issue,
                                                                memberAt(iteration++), g_engine, nullptr)
                                 .permission()
                                 .isGranted();
        benchmark::DoNotOptimize(granted);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_BareMembershipLookup);
BENCHMARK(BM_TypingBroadcastCheck);
BENCHMARK(BM_CreateTextMessageCheck);
BENCHMARK(BM_CreateIssueCheck);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    QTemporaryDir dir(permissionBenchFolder() + QStringLiteral("/permission_watcher_bench-XXXXXX"));
    Storage *storage =
        StorageCache::create(new StorageImpl(dir.filePath(QStringLiteral("kestro.sqlite")), nullptr), nullptr);
    g_engine = new engine_impl::EngineImpl(storage, nullptr);
    fillPermissionBenchData();
    warmPermissionBenchCaches();
    benchmark::AddCustomContext("room_members", std::to_string(kBenchMemberCount));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_engine;
    QCoreApplication::processEvents();
    return 0;
}
