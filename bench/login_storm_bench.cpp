// A reconnect storm against the real program: N clients connect, hand-shake
// over TLS and log in at once, as after a restart of the server or a network
// blip. Each client is its own user. In one run all users are members of one
// room, so every login is announced to every member; the baseline of the same
// run is the same storm against a server whose users share no room. Every
// client reads everything it receives until the server falls quiet.
//
// Printed per N (1,000, 2,000, 5,000 by default): the server's CPU seconds
// (user + system, from the storm's start until the server sent nothing for
// 2 s), the time until every client was logged in, the frames the clients
// received (by type for the shared room), the ratio of the two CPU figures,
// the load average before and after, and the verdict for the largest N
// (shared room at most 2x the CPU of the no-room storm, every client logged
// in within 30 s). Then a SIGTERM in the middle of a shared-room storm of
// the largest N: the time the process took to end (target: 5 s) and whether
// the storage cache's snapshot was saved.
//
// Run: build/bench/login_storm_bench [N ...]
#include "bench_kit.h"
#include "hostile_client_kit.h"

#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/session/ping_request.h"
#include "engine/impl/engine_impl.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>

#include <sqlite3.h>

#include <cstdio>
#include <mutex>

namespace login_storm_bench {

using namespace kestro_server_app_test;
namespace csp = client_server_protocol;

constexpr int kClientThreads = 4;
constexpr int kLoginDeadlineMs = 150 * 1000;
constexpr int kQuietMs = 2000;
constexpr int kPingIntervalMs = 10 * 1000;
constexpr double kCpuFactorTarget = 2.0;
constexpr int kAllLoggedInTargetMs = 30 * 1000;
constexpr int kTermTargetMs = 5000;
const QString kPassword = QStringLiteral("pw");

QString userName(int index)
{
    return QStringLiteral("storm%1").arg(index);
}

// The database the program finds in <dir>/data: count users, all in one room
// or in none.
void makeDatabase(const QString &dir, int count, bool sharedRoom)
{
    QDir().mkpath(dir + QStringLiteral("/data"));
    auto *engine = new engine_impl::EngineImpl(
        new StorageImpl(dir + QStringLiteral("/data/kestro_server_database_v9.db"), nullptr), nullptr);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QString passwordHash = User::hashPassword(kPassword);
    QList<UserToRoomRelation> members;
    for (int i = 1; i <= count; ++i) {
        engine->userEngine()->createUser(
            User(i, userName(i), passwordHash, UserStatus::Active, false, UserProperties(), now, now));
        members.append(UserToRoomRelation(i, 1, UserToRoomRelationProperties()));
    }
    if (sharedRoom) {
        engine->roomEngine()->createRoom(
            Room(1, RoomType::Public, QStringLiteral("everybody"), RoomProperties(), now, now), members);
    }
    delete engine;
}

// User plus system CPU seconds of a process.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks;
}

QByteArray frameOf(const csp::NetworkMessage &message)
{
    return DataFrame(message.toByteArray(false)).toByteArray();
}

// The storm's counts, shared by the client threads.
struct StormCounts
{
    std::atomic<int> loggedIn{0};
    std::atomic<int> failed{0};
    std::atomic<qint64> frames{0};
    std::atomic<qint64> lastFrameMs{0};
    std::mutex mutex;
    QMap<int, qint64> framesByType;
};

// One client: TLS, then the protocol handshake and the login in one write,
// then reading (frames are counted by type, not decoded, except the login
// response) and a ping every 10 s.
class StormClient
{
public:
    StormClient(int index)
        : m_index(index)
    {
    }

    bool start(quint16 port) { return m_stream.connectTcp(port); }
    int fd() const { return m_stream.fd(); }
    bool isDone() const { return m_state == State::Gone; }
    bool isLoggedIn() const { return m_loggedIn; }

    // One step without waiting; the events to wait for next.
    short step(StormCounts *counts, const QElapsedTimer &clock, QMap<int, qint64> *types)
    {
        if (m_state == State::Connecting) {
            const TlsStream::Step step = m_stream.stepHandshake();
            if (step == TlsStream::Step::Failed) {
                return fail(counts);
            }
            if (step != TlsStream::Step::Done) {
                return step == TlsStream::Step::WantRead ? POLLIN : POLLOUT;
            }
            m_out = frameOf(csp::HandshakeRequest(1, kProtocolVersion, HostPort(), {}))
                + frameOf(csp::LoginRequest(2, userName(m_index), kPassword, ClientType::Windows, QString(), false));
            m_state = State::Running;
            m_lastPingMs = clock.elapsed();
        }
        if (m_loggedIn && clock.elapsed() - m_lastPingMs > kPingIntervalMs && m_out.isEmpty()) {
            m_out = frameOf(csp::PingRequest(++m_lastRequestId, QDateTime::currentMSecsSinceEpoch(), 0));
            m_lastPingMs = clock.elapsed();
        }
        while (!m_out.isEmpty()) {
            const int written = m_stream.trySend(m_out);
            if (written < 0) {
                return fail(counts);
            }
            if (written == 0) {
                break;
            }
            m_out.remove(0, written);
        }
        for (;;) {
            const IoResult result = m_stream.readSome(&m_in, QDeadlineTimer(0));
            if (result == IoResult::Closed) {
                return fail(counts);
            }
            if (result == IoResult::TimedOut) {
                break;
            }
            takeFrames(counts, clock, types);
            if (m_state == State::Gone) {
                return 0;
            }
        }
        return short(POLLIN | (m_out.isEmpty() ? 0 : POLLOUT));
    }

private:
    enum class State { Connecting, Running, Gone };

    short fail(StormCounts *counts)
    {
        if (!m_loggedIn) {
            ++counts->failed;
        }
        m_state = State::Gone;
        return 0;
    }

    void takeFrames(StormCounts *counts, const QElapsedTimer &clock, QMap<int, qint64> *types)
    {
        qsizetype offset = 0;
        qint64 taken = 0;
        while (m_in.size() - offset >= DataFrame::kHeaderSize) {
            const char *header = m_in.constData() + offset;
            const qint32 length = qFromLittleEndian<qint32>(header + 8);
            if (length < 2 || m_in.size() - offset < DataFrame::kHeaderSize + length) {
                break;
            }
            const char *data = header + DataFrame::kHeaderSize;
            int type = qFromLittleEndian<quint16>(data);
            if (type == csp::NetworkMessageType::NetworkMessageWithCompressedArgsDataMark && length >= 4) {
                type = qFromLittleEndian<quint16>(data + 2);
            }
            ++(*types)[type];
            ++taken;
            if (type == csp::NetworkMessageType::LoginResponse) {
                std::unique_ptr<csp::NetworkMessage> message(
                    csp::NetworkMessage::createFromByteArray(QByteArray(data, length)));
                const auto *response = static_cast<const csp::LoginResponse *>(message.get());
                if (response && response->status() == LoginResponseStatus::Success) {
                    m_loggedIn = true;
                    ++counts->loggedIn;
                } else {
                    fail(counts);
                }
            }
            offset += DataFrame::kHeaderSize + length;
        }
        m_in.remove(0, offset);
        if (taken > 0) {
            counts->frames += taken;
            counts->lastFrameMs = clock.elapsed();
        }
    }

    int m_index;
    TlsStream m_stream;
    State m_state = State::Connecting;
    QByteArray m_out;
    QByteArray m_in;
    bool m_loggedIn = false;
    qint64 m_lastPingMs = 0;
    qint32 m_lastRequestId = 2;
};

// count clients, driven by kClientThreads threads until stop.
class Storm
{
public:
    Storm(quint16 port, int count)
    {
        m_clock.start();
        for (int t = 0; t < kClientThreads; ++t) {
            m_threads.push_back(std::make_unique<AttackThread>([this, port, count, t](const std::atomic<bool> &stop) {
                run(port, count, t, stop);
            }));
        }
    }

    StormCounts &counts() { return m_counts; }
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    void stop() { m_threads.clear(); }

private:
    void run(quint16 port, int count, int thread, const std::atomic<bool> &stop)
    {
        std::vector<std::unique_ptr<StormClient>> clients;
        for (int i = thread + 1; i <= count; i += kClientThreads) {
            auto client = std::make_unique<StormClient>(i);
            if (client->start(port)) {
                clients.push_back(std::move(client));
            } else {
                ++m_counts.failed;
            }
        }
        QMap<int, qint64> types;
        std::vector<pollfd> waits;
        while (!stop) {
            waits.clear();
            for (auto &client : clients) {
                if (client->isDone()) {
                    continue;
                }
                const short events = client->step(&m_counts, m_clock, &types);
                if (events != 0) {
                    waits.push_back(pollfd{client->fd(), events, 0});
                }
            }
            if (waits.empty()) {
                QThread::msleep(50);
            } else {
                ::poll(waits.data(), waits.size(), 50);
            }
        }
        const std::lock_guard<std::mutex> lock(m_counts.mutex);
        for (auto it = types.cbegin(); it != types.cend(); ++it) {
            m_counts.framesByType[it.key()] += it.value();
        }
    }

    QElapsedTimer m_clock;
    StormCounts m_counts;
    std::vector<std::unique_ptr<AttackThread>> m_threads;
};

struct StormResult
{
    bool started = false;
    double cpu = 0;
    qint64 allLoggedInMs = -1;
    int loggedIn = 0;
    qint64 frames = 0;
    QMap<int, qint64> framesByType;
};

StormResult storm(int count, bool sharedRoom)
{
    StormResult result;
    QTemporaryDir dir;
    makeDatabase(dir.path(), count, sharedRoom);
    HostileServer server(dir.path());
    QString error;
    if (!server.start(bench_kit::freeLoopbackPort(), 0, &error)) {
        std::printf("the server did not start: %s\n", qPrintable(error));
        return result;
    }
    result.started = true;
    const double cpuBefore = cpuSeconds(server.pid());
    Storm clients(server.port(), count);
    StormCounts &counts = clients.counts();
    waitUntil([&] { return counts.loggedIn + counts.failed >= count; }, kLoginDeadlineMs);
    result.loggedIn = counts.loggedIn;
    if (counts.loggedIn == count) {
        result.allLoggedInMs = clients.elapsedMs();
    }
    waitUntil([&] { return clients.elapsedMs() - counts.lastFrameMs > kQuietMs; }, 120 * 1000);
    result.cpu = cpuSeconds(server.pid()) - cpuBefore;
    clients.stop();
    result.frames = counts.frames;
    result.framesByType = counts.framesByType;
    server.stop();
    return result;
}

QString typeCounts(const QMap<int, qint64> &byType)
{
    QStringList parts;
    for (auto it = byType.cbegin(); it != byType.cend(); ++it) {
        parts.append(QStringLiteral("%1:%2").arg(it.key()).arg(it.value()));
    }
    return parts.join(' ');
}

// A SIGTERM 3 s into a shared-room storm: the milliseconds until the process
// ended (-1 when it did not end normally) and whether the snapshot is there.
void termDuringStorm(int count)
{
    QTemporaryDir dir;
    makeDatabase(dir.path(), count, true);
    HostileServer server(dir.path());
    QString error;
    if (!server.start(bench_kit::freeLoopbackPort(), 0, &error)) {
        std::printf("the server did not start: %s\n", qPrintable(error));
        return;
    }
    Storm clients(server.port(), count);
    QThread::msleep(3000);
    const int loggedInAtTerm = clients.counts().loggedIn;
    QElapsedTimer clock;
    clock.start();
    const int exitCode = server.stop();
    const qint64 endedMs = exitCode == -1000 ? -1 : clock.elapsed();
    clients.stop();

    sqlite3 *db = nullptr;
    int snapshots = -1;
    if (sqlite3_open_v2(qPrintable(dir.path() + QStringLiteral("/data/kestro_server_database_v9.db")), &db,
                        SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM LOCAL_DATA_ITEM", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW) {
            snapshots = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    std::printf("SIGTERM during a shared-room storm of %d (%d logged in by then): ended in %lld ms with exit code %d, "
                "cache snapshot %s -> %s\n",
                count, loggedInAtTerm, static_cast<long long>(endedMs), exitCode,
                snapshots == 1 ? "saved" : "MISSING",
                endedMs >= 0 && endedMs <= kTermTargetMs && snapshots == 1 && exitCode == 0 ? "met" : "NOT MET");
}

int run(const QList<int> &counts)
{
    raiseOwnDescriptorLimit();
    std::printf("load average at start: %.1f\n", loadAverage());
    bool met = true;
    for (int count : counts) {
        const StormResult shared = storm(count, true);
        const StormResult alone = storm(count, false);
        if (!shared.started || !alone.started) {
            return 1;
        }
        const double ratio = alone.cpu > 0 ? shared.cpu / alone.cpu : 0;
        std::printf("N=%d shared room: %.1f CPU-s, %d logged in, all in %lld ms, %lld frames (%s)\n", count,
                    shared.cpu, shared.loggedIn, static_cast<long long>(shared.allLoggedInMs),
                    static_cast<long long>(shared.frames), qPrintable(typeCounts(shared.framesByType)));
        std::printf("N=%d no room:     %.1f CPU-s, %d logged in, all in %lld ms, %lld frames (%s)\n", count,
                    alone.cpu, alone.loggedIn, static_cast<long long>(alone.allLoggedInMs),
                    static_cast<long long>(alone.frames), qPrintable(typeCounts(alone.framesByType)));
        std::printf("N=%d CPU ratio %.2fx, load average %.1f\n", count, ratio, loadAverage());
        if (count == counts.last()) {
            const bool ok = ratio <= kCpuFactorTarget && shared.allLoggedInMs >= 0
                && shared.allLoggedInMs <= kAllLoggedInTargetMs;
            met = met && ok;
            std::printf("N=%d target (ratio <= %.0fx, all logged in within %d s): %s\n", count, kCpuFactorTarget,
                        kAllLoggedInTargetMs / 1000, ok ? "met" : "NOT MET");
        }
    }
    termDuringStorm(counts.last());
    std::printf("load average at end: %.1f\n", loadAverage());
    return met ? 0 : 2;
}

} // namespace login_storm_bench

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i) {
        counts.append(QByteArray(argv[i]).toInt());
    }
    counts.removeAll(0);
    if (counts.isEmpty()) {
        counts = {1000, 2000, 5000};
    }
    return login_storm_bench::run(counts);
}
