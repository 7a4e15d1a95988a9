// One new text message delivered to every member of a 1,000-member room, each
// on its own TLS connection, through the server's engine-event fan-out.
//
// BM_FanOutToTlsRoom: the server runs in this process; an engine event with
// one new message reaches 1,000 connections, and a run ends when the clients
// (another process, several threads) have read all 1,000 frames.
// BM_PlainQtSocketsFloor, the baseline of the same run: this thread writes the
// same frame, encoded beforehand, to 1,000 plain QTcpSockets read by the same
// kind of client process; what Qt's sockets cost at the least.
// Both report "deliveriesPerSecond".
#include "child_process_line.h"

#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/text_message/text_message_created_event.h"
#include "engine/engine.h"
#include "engine/events/text_messages_created_engine_event.h"
#include "engine/impl/engine_impl.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"
#include "qtaux/qtaux_core/event_dispatcher/epoll_event_dispatcher.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"
#include "storage/storage_cache/storage_cache.h"
#include "storage/storage_impl/storage_impl.h"
#include "tcp_connection/impl/tcp_socket_worker_thread.h"
#include "tcp_connection/tcp_connection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QtEndian>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace room_fan_out_bench {

// Each round delivers one frame to each of this many members, so it is also the number of users,
// sockets and frames the client process counts per round.
constexpr int kMembers = 1000;
// The client process spreads its sockets over at most this many threads; with 1000 members each
// thread gets 250.
constexpr int kClientThreads = 4;
// The same id names the room that is created and the room the sample message belongs to.
constexpr qint64 kRoomId = 1;
// Both benchmarks run exactly this many iterations, and each iteration waits for one "got" line.
constexpr int kRounds = 300;

// Only the id and the two timestamps change between calls; each round passes its round number, so
// every round's message carries a new id.
TextMessage sampleMessage(qint64 textMessageId)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    return TextMessage(textMessageId, 1, kRoomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain,
                       QStringLiteral("The build is green again; the release notes are in the shared folder, "
                                      "please read them before the meeting at three."),
                       TextMessageProperties(), now, now);
}

// ---- the client process: --clients <port> <count> <tls|plain> ----

std::atomic<qint64> g_framesRead{0};
// Client threads share stdout, so the lock keeps "ready" and "got" lines whole, and the flush lets
// the measuring process read each line as soon as it is printed.
std::mutex g_outputMutex;

void printLine(const QByteArray &line)
{
    const std::lock_guard<std::mutex> lock(g_outputMutex);
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The sockets of one client thread. Counts text-message frames; every time all
// clients together have read another kMembers of them it prints "got <round>".
class ClientGroup : public QObject
{
public:
    // firstIndex is the member index of this group's first socket, count is how many sockets it
    // opens, total is the socket count over all groups (used to detect a finished round), and
    // ready is a counter shared by all groups.
    ClientGroup(quint16 port, bool tls, int firstIndex, int count, int total, std::atomic<int> *ready)
        : m_port(port)
        , m_tls(tls)
        , m_firstIndex(firstIndex)
        , m_count(count)
        , m_total(total)
        , m_ready(ready)
    {
    }

    // Must run on the group's own thread, which is why runClients calls it through a queued
    // invoke. The sockets are children of the group and live on that thread. A TLS socket counts
    // as ready only once it is encrypted and its handshake is written; a plain socket counts as
    // soon as it connects.
    void open()
    {
        for (int i = 0; i < m_count; ++i) {
            const int index = m_firstIndex + i;
            QTcpSocket *socket = nullptr;
            if (m_tls) {
                auto *ssl = new QSslSocket(this);
                // The client accepts whatever certificate the local server presents, so no
                // certificate setup is needed.
                ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
                connect(ssl, &QSslSocket::encrypted, this, [this, ssl, index] {
                    // The server binds the connection to member number `index`.
                    ssl->write(DataFrame(client_server_protocol::HandshakeRequest(index, 21, HostPort("127.0.0.1", m_port), {1})
                                             .toByteArray(false))
                                   .toByteArray());
                    // The server binds the member later, when it reads the handshake, so the
                    // measuring process also waits for its own count of bound connections.
                    ++*m_ready;
                });
                ssl->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
                socket = ssl;
            } else {
                socket = new QTcpSocket(this);
                connect(socket, &QTcpSocket::connected, this, [this] { ++*m_ready; });
                socket->connectToHost(QHostAddress::LocalHost, m_port);
            }
            // Holds the bytes of a frame that has only partly arrived, kept between readyRead
            // calls; it is freed when its socket is destroyed.
            auto *buffer = new QByteArray;
            connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] { read(socket, buffer); });
        }
    }

private:
    // Appends everything readable, then takes whole frames out of the buffer until readFrom
    // returns a null frame. Only frames whose first two bytes hold the little-endian
    // TextMessageCreatedEvent type are counted; any other frame is passed over.
    void read(QTcpSocket *socket, QByteArray *buffer)
    {
        buffer->append(socket->readAll());
        for (DataFrame frame = DataFrame::readFrom(buffer); !frame.isNull(); frame = DataFrame::readFrom(buffer)) {
            const QByteArray bytes = frame.data();
            if (bytes.size() < 2
                || qFromLittleEndian<quint16>(bytes.constData())
                    != quint16(client_server_protocol::NetworkMessageType::TextMessageCreatedEvent)) {
                continue;
            }
            // The atomic increment gives each frame a distinct count across all threads. Only the
            // thread whose count lands on a multiple of m_total prints: with 1000 members, the
            // 2000th frame prints "got 2". Rounds cannot overlap, because the measuring process
            // starts the next round only after this line.
            const qint64 read = ++g_framesRead;
            if (read % m_total == 0) {
                printLine("got " + QByteArray::number(read / m_total));
            }
        }
    }

    const quint16 m_port;
    const bool m_tls;
    const int m_firstIndex;
    const int m_count;
    const int m_total;
    std::atomic<int> *const m_ready;
};

// perThread rounds up: 1000 sockets give (1000+3)/4 = 250 per thread, and 10 sockets give 3, 3, 3
// and 1. The loop stops once first reaches count, so no group is empty.
int runClients(quint16 port, int count, bool tls)
{
    std::atomic<int> ready{0};
    std::vector<std::unique_ptr<QThread>> threads;
    std::vector<ClientGroup *> groups;
    const int perThread = (count + kClientThreads - 1) / kClientThreads;
    for (int t = 0, first = 0; t < kClientThreads && first < count; ++t, first += perThread) {
        auto thread = std::make_unique<QThread>();
        thread->setEventDispatcher(new EpollEventDispatcher);
        auto *group = new ClientGroup(port, tls, first, qMin(perThread, count - first), count, &ready);
        group->moveToThread(thread.get());
        QObject::connect(thread.get(), &QThread::finished, group, &QObject::deleteLater);
        thread->start();
        // The queued call runs open() on the group's thread after the move, so the sockets are
        // created there rather than on the main thread.
        QMetaObject::invokeMethod(group, [group] { group->open(); }, Qt::QueuedConnection);
        groups.push_back(group);
        threads.push_back(std::move(thread));
    }
    QElapsedTimer elapsed;
    elapsed.start();
    // The wait gives up after 180 s and still prints the count reached; the measuring process
    // compares that count with kMembers.
    while (ready.load() < count && elapsed.elapsed() < 180000) {
        QThread::msleep(20);
    }
    printLine("ready " + QByteArray::number(ready.load()));
    // Runs until the bench ends it.
    return QCoreApplication::exec();
}

// ---- the measuring process ----

struct ClientProcess
{
    QProcess process;

    // Starts this same executable in its client role. Errors on stderr go to the bench's own
    // stderr, while stdout is read here line by line.
    ClientProcess(quint16 port, bool tls)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--clients"), QString::number(port), QString::number(kMembers),
                       tls ? QStringLiteral("tls") : QStringLiteral("plain")});
    }
    // The client process runs its event loop until something ends it, so it is killed here.
    ~ClientProcess()
    {
        process.kill();
        process.waitForFinished(10000);
    }
    // Also runs this thread's events, which the server needs while clients connect.
    int waitUntilReady(const std::function<bool()> &serverReady)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        QString ready;
        while (elapsed.elapsed() < 180000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // Once the ready line has been found, no more lines are read here, so later "got"
            // lines stay buffered for waitForLine. If the process exits before printing it, the
            // empty string gives 0.
            while (ready.isEmpty() && process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                if (line.startsWith(QLatin1String("ready"))) {
                    ready = line.mid(5).trimmed();
                }
            }
            // Both counts matter: the clients report sockets that are set up, and serverReady
            // reports the server's view, which may lag behind because the server keeps processing
            // events.
            if (!ready.isEmpty() && serverReady()) {
                return ready.toInt();
            }
            if (process.state() == QProcess::NotRunning) {
                break;
            }
        }
        return ready.toInt();
    }
};

// A server over a new database with kMembers users, all members of one room.
struct RoomServer
{
    // Holds the database file and the attachments folder, and is removed together with the server.
    QTemporaryDir dir;
    std::unique_ptr<engine_impl::EngineImpl> engine;
    std::unique_ptr<KestroServer> server;
    QList<qint64> memberIds;
    int boundConnections = 0;

    // Creates users 1000 to 1999, one room holding all of them, and a server on port 0 so the
    // system picks a free port.
    RoomServer()
    {
        // As the program has it: the engine over the storage's memory cache.
        engine = std::make_unique<engine_impl::EngineImpl>(
            StorageCache::create(new StorageImpl(dir.filePath("bench.db"), nullptr), nullptr), nullptr);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QList<UserToRoomRelation> relations;
        for (int i = 0; i < kMembers; ++i) {
            const qint64 userId = 1000 + i;
            engine->userEngine()->createUser(User(userId, QStringLiteral("member%1").arg(i), User::hashPassword("pw"),
                                                  UserStatus::Active, false, UserProperties(), now, now));
            relations.append(UserToRoomRelation(userId, kRoomId, UserToRoomRelationProperties()));
            memberIds.append(userId);
        }
        engine->roomEngine()->createRoom(
            Room(kRoomId, RoomType::Public, QStringLiteral("everyone"), RoomProperties(), now, now), relations);
        server = std::make_unique<KestroServer>(
            KestroServerSettings(HostPort("127.0.0.1", 0), false, dir.filePath("attachments"), 60, 60), engine.get(),
            nullptr);
        // What login would do: the client's handshake names its member.
        QObject::connect(server.get(), &KestroServer::networkMessage,
                         [this](const client_server_protocol::NetworkMessage &message, TcpConnection *connection) {
                             // Handshakes are the only messages handled here; the server's own
                             // handling of every message is left as it is.
                             if (message.type() != client_server_protocol::NetworkMessageType::HandshakeRequest) {
                                 return;
                             }
                             // The cast is valid only because of the type check above.
                             const auto &handshake = static_cast<const client_server_protocol::HandshakeRequest &>(message);
                             const int index = handshake.requestId();
                             // An index outside the member list leaves the connection unbound.
                             // boundConnections then never reaches kMembers, and the benchmark is
                             // skipped.
                             if (index < 0 || index >= memberIds.size()) {
                                 return;
                             }
                             // This is the same protocol version the clients send in their
                             // handshake.
                             connection->setClientProtocolVersion(21);
                             UserSession *session = server->userSessionPool()->createUserSession(
                                 memberIds.at(index), UserSession::generateUserSessionId(), ClientType::Windows,
                                 QString(), QString(), QByteArray(), false);
                             connection->setUserSessionId(session->userSessionId());
                             // Counts handshakes that were bound; waitUntilReady polls this from
                             // the same thread.
                             ++boundConnections;
                         });
        // The listeners start only after the handler is connected, so no handshake can arrive
        // before something handles it.
        server->restartTcpUdpListeners();
    }
};

void BM_FanOutToTlsRoom(benchmark::State &state)
{
    RoomServer room;
    ClientProcess clients(room.server->listeningHostPort().port(), true);
    const int ready = clients.waitUntilReady([&] { return room.boundConnections == kMembers; });
    if (ready != kMembers || room.boundConnections != kMembers) {
        state.SkipWithError("not every member connected");
        return;
    }
    // Leftovers of the connections' set-up go first.
    QElapsedTimer settle;
    settle.start();
    // Runs events for one second before timing, so work left over from the connection set-up is
    // not counted.
    while (settle.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    qint64 round = 0;
    qint64 handlerNs = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        ++round;
        const qint64 callStart = clock.nsecsElapsed();
        // handlerNs takes in only what runs during the emit on this thread, that is, the receivers
        // connected directly; work they queue elsewhere falls outside it.
        emit room.engine->engineEvent(TextMessagesCreatedEngineEvent(TextMessageSet(sampleMessage(round)), true));
        handlerNs += clock.nsecsElapsed() - callStart;
        // The clients' total must equal the round exactly; any other value ends the benchmark with
        // an error.
        if (waitForLine(&clients.process, QStringLiteral("got"), 30000).toLongLong() != round) {
            state.SkipWithError("a delivery went missing");
            return;
        }
    }
    // rounds × members ÷ seconds: for example, 300 rounds in 1.5 s give 300 × 1000 ÷ 1.5 =
    // 200,000.
    state.counters["deliveriesPerSecond"] = double(round) * kMembers * 1e9 / double(clock.nsecsElapsed());
    // The part of a round the main thread spends handing the message out.
    state.counters["handlerMsPerRound"] = double(handlerNs) / 1e6 / double(qMax<qint64>(1, round));
}
BENCHMARK(BM_FanOutToTlsRoom)->Iterations(kRounds)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlainQtSocketsFloor(benchmark::State &state)
{
    QTcpServer listener;
    // A large backlog keeps the 1000 connections, which arrive almost at once, from being refused.
    listener.setListenBacklogSize(4096);
    if (!listener.listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("cannot listen");
        return;
    }
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    QObject::connect(&listener, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *socket = listener.nextPendingConnection()) {
            // The sockets vector owns each socket, so the listener must not be its parent as well.
            socket->setParent(nullptr);
            // Turns off Nagle's algorithm, so each small frame is sent at once instead of being
            // held back to join with others.
            socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            sockets.emplace_back(socket);
        }
    });
    ClientProcess clients(listener.serverPort(), false);
    const int ready = clients.waitUntilReady([&] { return sockets.size() == size_t(kMembers); });
    if (ready != kMembers || sockets.size() != size_t(kMembers)) {
        state.SkipWithError("not every client connected");
        return;
    }

    qint64 round = 0;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        ++round;
        // The frame is built once per round, before any socket is written, so its encoding time
        // counts once rather than once per socket.
        const QByteArray frame =
            DataFrame(client_server_protocol::TextMessageCreatedEvent(sampleMessage(round)).toByteArray(false))
                .toByteArray();
        for (const auto &socket : sockets) {
            socket->write(frame);
            // Hands the bytes to the system now instead of waiting for the event loop to write
            // them.
            socket->flush();
        }
        if (waitForLine(&clients.process, QStringLiteral("got"), 30000).toLongLong() != round) {
            state.SkipWithError("a delivery went missing");
            return;
        }
    }
    state.counters["deliveriesPerSecond"] = double(round) * kMembers * 1e9 / double(clock.nsecsElapsed());
}
BENCHMARK(BM_PlainQtSocketsFloor)->Iterations(kRounds)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace room_fan_out_bench

// The same binary runs as the client process when started with --clients <port> <count>
// <tls|plain>, and otherwise runs the benchmarks. The epoll dispatcher must be set before the
// application object is created.
int main(int argc, char **argv)
{
    QCoreApplication::setEventDispatcher(new EpollEventDispatcher);
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 5 && arguments.at(1) == QLatin1String("--clients")) {
        return room_fan_out_bench::runClients(arguments.at(2).toUShort(), arguments.at(3).toInt(),
                                              arguments.at(4) == QLatin1String("tls"));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after every benchmark has finished and the benchmark library has shut down.
    tcp_connection_impl::TcpSocketWorkerThread::shutdownThreadPool();
    return 0;
}
