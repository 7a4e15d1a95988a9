// The server's TLS transport under many connections. The server runs in a
// child process (this program with --serve), the idle clients in another
// (--idle), so that neither the measuring client nor the idle sockets share
// the server's event loop or memory.
//
// BM_RoundTrip/0 and BM_RoundTrip/5000: one client's ping round trip (a bench
// slot answers every PingRequest) with no idle TLS connections open, the
// baseline, and with 5,000 open. Counters of the second: "accepted" (of 5,000
// clients that connected at once), "burstSeconds" (until all of them were
// encrypted, as the client process saw it), "rssPerIdleConnKB" (the server's
// resident memory growth divided by the connections).
//
// BM_HandshakesServer and BM_HandshakesOpensslBaseline: full TLS handshakes
// per second from `openssl s_time -new` against the server, and against
// `openssl s_server` with the same certificate and key as the baseline; also
// per CPU second the server process used ("perServerCpuSecond"), which is the
// rate per core.
#include "bench_kit.h"
#include "child_process_line.h"

#include "client_server_protocol/session/ping_request.h"
#include "client_server_protocol/session/ping_response.h"
#include "engine/impl/engine_impl.h"
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/ssl_certificate_manager.h"
#include "qtaux/qtaux_network/ca_certificate_loader.h"
#include "qtaux/qtaux_core/event_dispatcher/epoll_event_dispatcher.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"
#include "storage/storage_impl/storage_impl.h"
#include "tcp_connection/impl/tcp_socket_worker_thread.h"
#include "tcp_connection/tcp_connection.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <memory>
#include <vector>

namespace tcp_transport_bench {

constexpr int kIdleConnections = 5000;

QByteArray pingFrame(qint32 requestId)
{
    return DataFrame(client_server_protocol::PingRequest(requestId, QDateTime::currentMSecsSinceEpoch(), 0)
                         .toByteArray(false))
        .toByteArray();
}

// --serve <dir>: a server on 127.0.0.1:0 over a database in dir; writes its
// certificate and key into dir, prints "port <n>" and answers pings.
int serve(const QString &dir)
{
    // As the program does at start.
    CaCertificateLoader::loadExtraCaCertificates();
    auto *engine = new engine_impl::EngineImpl(new StorageImpl(dir + "/bench.db", nullptr), nullptr);
    auto *server = new KestroServer(KestroServerSettings(HostPort("127.0.0.1", 0), false, dir + "/attachments", 60, 60),
                                    engine, nullptr);
    QObject::connect(server, &KestroServer::networkMessage,
                     [](const client_server_protocol::NetworkMessage &message, TcpConnection *connection) {
                         if (message.type() == client_server_protocol::NetworkMessageType::PingRequest) {
                             const auto &ping = static_cast<const client_server_protocol::PingRequest &>(message);
                             connection->sendToClientWithDeletion(new client_server_protocol::PingResponse(
                                 ping.requestId(), ping.clientTimestampUtcInMillis(),
                                 QDateTime::currentMSecsSinceEpoch()));
                         }
                     });
    server->restartTcpUdpListeners();
    const SslCertificateAndKey &identity = server->sslCertificateManager()->sslCertificate();
    QFile certificate(dir + "/cert.pem");
    QFile key(dir + "/key.pem");
    if (!certificate.open(QIODevice::WriteOnly) || !key.open(QIODevice::WriteOnly)) {
        return 1;
    }
    certificate.write(identity.certificate().toPem());
    key.write(identity.key().toPem());
    certificate.close();
    key.close();
    std::printf("port %d\n", server->listeningHostPort().port());
    std::fflush(stdout);
    const int result = QCoreApplication::exec();
    delete server;
    tcp_connection_impl::TcpSocketWorkerThread::shutdownThreadPool();
    delete engine;
    return result;
}

// --idle <port> <count>: opens count TLS connections at once, sends one ping
// on each once encrypted (so each becomes a connection), pings all every 10 s
// to stay under the server's silence time-out, prints "ready <encrypted>"
// once every connection is encrypted or 120 s have passed.
int idle(quint16 port, int count)
{
    std::vector<std::unique_ptr<QSslSocket>> sockets;
    int encrypted = 0;
    for (int i = 0; i < count; ++i) {
        auto socket = std::make_unique<QSslSocket>();
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        QSslSocket *raw = socket.get();
        QObject::connect(raw, &QSslSocket::encrypted, [raw, &encrypted] {
            ++encrypted;
            raw->write(pingFrame(1));
        });
        QObject::connect(raw, &QSslSocket::readyRead, [raw] { raw->readAll(); });
        raw->connectToHostEncrypted("127.0.0.1", port);
        sockets.push_back(std::move(socket));
    }
    QElapsedTimer elapsed;
    elapsed.start();
    bool reported = false;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (!reported && (encrypted == count || elapsed.elapsed() > 120000)) {
            reported = true;
            std::printf("ready %d\n", encrypted);
            std::fflush(stdout);
        }
    });
    check.start(100);
    QTimer keepAlive;
    QObject::connect(&keepAlive, &QTimer::timeout, [&] {
        for (auto &socket : sockets) {
            if (socket->isEncrypted()) {
                socket->write(pingFrame(2));
            }
        }
    });
    keepAlive.start(10000);
    return QCoreApplication::exec();
}

qint64 rssKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+) kB")).match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

struct ServerProcess
{
    QTemporaryDir dir;
    QProcess process;
    quint16 port = 0;

    ServerProcess()
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), dir.path()});
        port = waitForLine(&process, QStringLiteral("port"), 60000).toUShort();
    }
    ~ServerProcess()
    {
        process.kill();
        process.waitForFinished(10000);
    }
};

ServerProcess &server()
{
    static ServerProcess instance;
    return instance;
}

// A TLS client whose ping round trips are measured (blocking waits: the server is another process).
void BM_RoundTrip(benchmark::State &state)
{
    ServerProcess &srv = server();
    if (srv.port == 0) {
        state.SkipWithError("server did not start");
        return;
    }
    const int idleCount = int(state.range(0));
    const qint64 rssBefore = rssKb(srv.process.processId());
    QProcess idleClients;
    idleClients.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    int accepted = 0;
    QElapsedTimer burst;
    qint64 burstMs = 0;
    if (idleCount > 0) {
        burst.start();
        idleClients.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--idle"), QString::number(srv.port), QString::number(idleCount)});
        accepted = waitForLine(&idleClients, QStringLiteral("ready"), 180000).toInt();
        burstMs = burst.elapsed();
        // Let the last handshakes' connections settle into the pool.
        QThread::msleep(2000);
    }
    const qint64 rssAfter = rssKb(srv.process.processId());

    QSslSocket client;
    client.setPeerVerifyMode(QSslSocket::VerifyNone);
    client.connectToHostEncrypted("127.0.0.1", srv.port);
    if (!client.waitForEncrypted(30000)) {
        state.SkipWithError("client handshake failed");
        return;
    }
    qint32 requestId = 0;
    QByteArray buffer;
    for (auto _ : state) {
        client.write(pingFrame(++requestId));
        client.flush();
        DataFrame frame;
        while (frame.isNull()) {
            if (!client.waitForReadyRead(10000)) {
                state.SkipWithError("no answer");
                return;
            }
            buffer += client.readAll();
            frame = DataFrame::readFrom(&buffer);
        }
    }
    if (idleCount > 0) {
        state.counters["accepted"] = accepted;
        state.counters["burstSeconds"] = double(burstMs) / 1000.0;
        state.counters["rssPerIdleConnKB"] = double(rssAfter - rssBefore) / qMax(1, accepted);
        idleClients.kill();
        idleClients.waitForFinished(10000);
        // The server's connections close on their own; give it time before the next run.
        QThread::msleep(3000);
    }
}
// A fixed count: each run of the function opens its own idle connections.
BENCHMARK(BM_RoundTrip)->Arg(0)->Arg(kIdleConnections)->Unit(benchmark::kMicrosecond)->Iterations(5000)->UseRealTime();

// CPU seconds (user and system) the process has used so far, -1 when unknown.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return -1;
    }
    // utime and stime, the 14th and 15th fields of the whole line.
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

struct HandshakeRate
{
    double perSecond = -1;
    // Handshakes per CPU second of the server: per core, whatever the
    // latency between the server's threads.
    double perServerCpuSecond = -1;
};

// Waits (up to 30 s) until the server spends under 2% of a core: its CPU
// time must count the handshakes, not the start-up or the clean-up of an
// earlier run's connections.
void waitUntilQuiet(qint64 serverPid)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000) {
        const double before = cpuSeconds(serverPid);
        QThread::msleep(500);
        if (before < 0 || cpuSeconds(serverPid) - before < 0.01) {
            return;
        }
    }
}

// `openssl s_time -new` for 5 s: full handshakes one after another.
HandshakeRate measureHandshakes(quint16 port, qint64 serverPid)
{
    waitUntilQuiet(serverPid);
    QProcess sTime;
    sTime.setProcessChannelMode(QProcess::MergedChannels);
    const double cpuBefore = cpuSeconds(serverPid);
    sTime.start(QStringLiteral("openssl"), {QStringLiteral("s_time"), QStringLiteral("-connect"),
                                            QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("-new"),
                                            QStringLiteral("-time"), QStringLiteral("5")});
    sTime.waitForFinished(60000);
    const double cpuUsed = cpuSeconds(serverPid) - cpuBefore;
    const QString output = QString::fromUtf8(sTime.readAll());
    // "N connections in T real seconds" (with -new: the full handshakes)
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("(\\d+) connections in (\\d+) real seconds")).match(output);
    HandshakeRate rate;
    if (!match.hasMatch() || match.captured(2).toDouble() <= 0) {
        return rate;
    }
    rate.perSecond = match.captured(1).toDouble() / match.captured(2).toDouble();
    if (cpuBefore >= 0 && cpuUsed > 0) {
        rate.perServerCpuSecond = match.captured(1).toDouble() / cpuUsed;
    }
    return rate;
}

void BM_HandshakesServer(benchmark::State &state)
{
    ServerProcess &srv = server();
    HandshakeRate rate;
    for (auto _ : state) {
        rate = measureHandshakes(srv.port, srv.process.processId());
    }
    state.counters["handshakesPerSecond"] = rate.perSecond;
    state.counters["perServerCpuSecond"] = rate.perServerCpuSecond;
}
BENCHMARK(BM_HandshakesServer)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HandshakesOpensslBaseline(benchmark::State &state)
{
    ServerProcess &srv = server();
    const quint16 port = bench_kit::freeLoopbackPort();
    QProcess sServer;
    sServer.setProcessChannelMode(QProcess::MergedChannels);
    sServer.start(QStringLiteral("openssl"),
                  {QStringLiteral("s_server"), QStringLiteral("-accept"), QString::number(port), QStringLiteral("-cert"),
                   srv.dir.filePath(QStringLiteral("cert.pem")), QStringLiteral("-key"),
                   srv.dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-quiet"), QStringLiteral("-www"), QStringLiteral("-naccept"),
                   QStringLiteral("1000000")});
    sServer.waitForStarted(10000);
    QThread::msleep(1000);
    HandshakeRate rate;
    for (auto _ : state) {
        rate = measureHandshakes(port, sServer.processId());
    }
    state.counters["handshakesPerSecond"] = rate.perSecond;
    state.counters["perServerCpuSecond"] = rate.perServerCpuSecond;
    sServer.kill();
    sServer.waitForFinished(10000);
}
BENCHMARK(BM_HandshakesOpensslBaseline)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace tcp_transport_bench

int main(int argc, char **argv)
{
    QCoreApplication::setEventDispatcher(new EpollEventDispatcher);
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments.at(1) == QLatin1String("--serve")) {
        return tcp_transport_bench::serve(arguments.at(2));
    }
    if (arguments.size() >= 4 && arguments.at(1) == QLatin1String("--idle")) {
        return tcp_transport_bench::idle(arguments.at(2).toUShort(), arguments.at(3).toInt());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
