// Throughput of the HTTP kit on loopback, driven by wrk and curl.
//
// BM_KeepAliveJson: wrk keep-alive requests per second for a small JSON reply
// from the kit (one thread, like the server's main loop). Baseline in the same
// run: BM_KeepAliveNginxStatic, nginx (one worker) serving a static file of the
// same size from a temporary directory.
//
// BM_LargeBodyStream: a 200 MiB file body streamed to curl; the process's RSS
// is sampled while it goes out and must stay flat (growth far below the body
// size). Baseline: BM_LargeBodyNginx, the same file through nginx.
//
// Both servers listen on free loopback ports and run unprivileged; wrk, curl
// and nginx must be installed.
#include "bench_kit.h"
#include "nginx_child.h"

#include "web_server_kit/http_server_core/http_request_context.h"
#include "web_server_kit/http_server_core/http_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSemaphore>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Benchmarks the HTTP kit against nginx on loopback, measuring keep-alive request rate with wrk
// and large-body streaming throughput and memory with curl. A single lazily built BenchEnvironment
// holds the temporary directory, the JSON file and the sparse large file, and both the in-process
// kit server and the nginx child read from it. KitServerThread runs the kit's listener and
// HttpServer on their own Qt thread so the benchmark thread can block on wrk or curl child
// processes. Each benchmark builds its server, runs the client through reportWrk or
// streamLargeBody, and the server is torn down when the benchmark function returns.
const QByteArray kJsonReply = QByteArrayLiteral(
    "{\"httpStatusCode\":200,\"serverVersion\":\"1.0.0\",\"databaseIsOpen\":true,\"uptimeInSeconds\":12345}");
// 200 MiB, large enough that buffering the whole body would show as RSS growth far above noise.
constexpr qint64 kLargeBodySize = 200LL * 1024 * 1024;
const QString kWrkDuration = QStringLiteral("5s");

// Created once through environment(), so every benchmark and the nginx child share one directory
// tree, which QTemporaryDir removes at exit.
struct BenchEnvironment
{
    QTemporaryDir dir;
    QString jsonFile;
    QString largeFile;

    BenchEnvironment()
    {
        // nginx reads the files, and keeps its own state, as an unprivileged user.
        QDir(dir.path()).mkpath(QStringLiteral("www"));
        QDir(dir.path()).mkpath(QStringLiteral("nginx"));
        const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                              | QFileDevice::ExeOther;
        // Gives mode 0755 to the root and www so nginx workers under another user can traverse and
        // read, and mode 0777 to the nginx state directory so they can also write there.
        QFile::setPermissions(dir.path(), readable);
        QFile::setPermissions(dir.filePath(QStringLiteral("www")), readable);
        QFile::setPermissions(dir.filePath(QStringLiteral("nginx")),
                              readable | QFileDevice::WriteGroup | QFileDevice::WriteOther);
        jsonFile = dir.filePath(QStringLiteral("www/health.json"));
        largeFile = dir.filePath(QStringLiteral("www/large.bin"));
        QFile json(jsonFile);
        if (json.open(QIODevice::WriteOnly))
            json.write(kJsonReply);
        // The file is closed when the QFile goes out of scope at the end of the constructor,
        // before any server reads it.
        QFile large(largeFile);
        // A sparse file: the body's size without 200 MiB of disk writes.
        if (large.open(QIODevice::WriteOnly))
            large.resize(kLargeBodySize);
    }
};

// A function-local static, so construction happens once on first call; main calls this before any
// benchmark so the 200 MiB file is not created inside a timed region.
BenchEnvironment &environment()
{
    static BenchEnvironment env;
    return env;
}

// The kit on a thread of its own, so the benchmark thread can drive clients.
class KitServerThread
{
public:
    // Blocks until the server thread has bound its listener, so port() is valid as soon as the
    // constructor returns.
    KitServerThread()
    {
        QSemaphore started;
        m_thread.start();
        // Queued to m_context, which lives on m_thread, so the listener and server are created on
        // that thread and its event loop drives them.
        QMetaObject::invokeMethod(
            m_context.get(),
            [this, &started] {
                // Both objects are children of m_context, so resetting m_context deletes them on
                // the server thread.
                m_listener = new QTcpServer(m_context.get());
                m_server = new HttpServer(m_context.get());
                QObject::connect(m_listener, &QTcpServer::newConnection, m_server, [this] {
                    // Drains every pending connection, since one newConnection signal can cover
                    // several accepted sockets.
                    while (QTcpSocket *socket = m_listener->nextPendingConnection())
                        m_server->handleIncomingConnection(socket);
                });
                // Every path other than /large.bin gets the JSON reply, so the wrk run on /health
                // measures the JSON route.
                QObject::connect(m_server, &HttpServer::httpRequest, m_server, [](HttpRequestContext *context) {
                    HttpResponse *response = context->response();
                    if (context->request()->path() == QLatin1String("/large.bin")) {
                        auto *file = new QFile(environment().largeFile);
                        file->open(QIODevice::ReadOnly);
                        response->setContentType(QStringLiteral("application/octet-stream"));
                        response->setMessageBody(file);
                    } else {
                        response->setContentType(QStringLiteral("application/json"));
                        response->send(kJsonReply);
                    }
                });
                // Port 0 lets the OS choose a free loopback port; serverPort() then reads the one
                // it picked.
                m_listener->listen(QHostAddress::LocalHost, 0);
                m_port = m_listener->serverPort();
                // Releases the semaphore only after m_port is written, which is what makes the
                // read in port() on the benchmark thread see the value.
                started.release();
            },
            Qt::QueuedConnection);
        started.acquire();
    }

    ~KitServerThread()
    {
        // BlockingQueuedConnection deletes the context, listener, server and their sockets on
        // their own thread and waits for it before the thread is stopped.
        QMetaObject::invokeMethod(
            m_context.get(), [this] { m_context.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    quint16 port() const { return m_port; }

private:
    QThread m_thread;
    // Declared after m_thread so the thread exists when this initializer moves the context onto
    // it.
    std::unique_ptr<QObject> m_context = [this] {
        auto context = std::make_unique<QObject>();
        context->moveToThread(&m_thread);
        return context;
    }();
    QTcpServer *m_listener = nullptr;
    HttpServer *m_server = nullptr;
    quint16 m_port = 0;
};

class NginxProcess
{
public:
    NginxProcess()
    {
        const QString root = environment().dir.path();
        const QString state = root + QStringLiteral("/nginx");
        m_port = bench_kit::freeLoopbackPort();
        bench_kit::startNginx(&m_process, state,
                              bench_kit::writeNginxConfig(state, root + QStringLiteral("/www"), m_port));
        // True only if the process starts and its port accepts connections, each within 10
        // seconds.
        m_ok = m_process.waitForStarted(10000) && bench_kit::waitUntilListening(m_port, 10000);
    }

    ~NginxProcess()
    {
        // SIGTERM first, with a kill after 10 seconds; the second wait reaps the process before
        // the error log is read.
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
        QFile log(environment().dir.filePath(QStringLiteral("nginx/error.log")));
        // Prints at most the first 4096 bytes of a non-empty error log to stderr.
        if (log.open(QIODevice::ReadOnly) && log.size() > 0)
            std::fprintf(stderr, "nginx error log:\n%s\n", log.read(4096).constData());
    }

    bool isRunning() const { return m_ok; }
    quint16 port() const { return m_port; }

private:
    QProcess m_process;
    quint16 m_port = 0;
    bool m_ok = false;
};

struct WrkResult
{
    double requestsPerSecond = 0;
    double errors = 0;
    bool ok = false;
};

// Runs one wrk load of 2 threads and 50 keep-alive connections for kWrkDuration; ok stays false if
// wrk times out after 60 seconds, exits non-zero or prints no request rate.
WrkResult runWrk(quint16 port, const QString &path)
{
    QProcess wrk;
    wrk.start(QStringLiteral("wrk"),
              {QStringLiteral("-t2"), QStringLiteral("-c50"), QStringLiteral("-d") + kWrkDuration,
               QStringLiteral("-H"), QStringLiteral("Connection: keep-alive"),
               QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)});
    WrkResult result;
    if (!wrk.waitForFinished(60000) || wrk.exitCode() != 0)
        return result;
    const QString output = QString::fromUtf8(wrk.readAllStandardOutput());
    const QRegularExpressionMatch rate = QRegularExpression(QStringLiteral("Requests/sec:\\s+([0-9.]+)")).match(output);
    if (!rate.hasMatch())
        return result;
    result.requestsPerSecond = rate.captured(1).toDouble();
    const QRegularExpressionMatch non2xx =
        QRegularExpression(QStringLiteral("Non-2xx or 3xx responses:\\s+(\\d+)")).match(output);
    const QRegularExpressionMatch socketErrors = QRegularExpression(
        QStringLiteral("Socket errors: connect (\\d+), read (\\d+), write (\\d+), timeout (\\d+)")).match(output);
    // Errors add the non-2xx count to the four socket error counts; for example "connect 0, read
    // 3, write 0, timeout 2" with 1 non-2xx response gives 6.
    if (non2xx.hasMatch())
        result.errors += non2xx.captured(1).toDouble();
    for (int i = 1; socketErrors.hasMatch() && i <= 4; ++i)
        result.errors += socketErrors.captured(i).toDouble();
    result.ok = true;
    return result;
}

void reportWrk(benchmark::State &state, quint16 port, const QString &path)
{
    WrkResult result;
    // With Iterations(1) the loop body runs once, so the counters hold that single wrk run.
    for (auto _ : state) {
        result = runWrk(port, path);
        if (!result.ok) {
            state.SkipWithError("wrk failed");
            return;
        }
    }
    state.counters["requests_per_s"] = result.requestsPerSecond;
    state.counters["errors"] = result.errors;
}

// VmRSS is given in kB: "VmRSS:   12345 kB" gives "12345" after the prefix is cut and the text
// trimmed and split, so the result is 12345 × 1024 = 12641280 bytes; -1 if the file or line is
// missing.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Downloads the large body with curl; with reportRss, samples this process's
// RSS (which holds the kit) while the body goes out.
void streamLargeBody(benchmark::State &state, quint16 port, bool reportRss)
{
    const qint64 rssBefore = residentBytes();
    qint64 rssPeak = rssBefore;
    double seconds = 0;
    for (auto _ : state) {
        QProcess curl;
        QElapsedTimer timer;
        timer.start();
        curl.start(QStringLiteral("curl"), {QStringLiteral("--silent"), QStringLiteral("--output"),
                                            QStringLiteral("/dev/null"), QStringLiteral("--write-out"),
                                            QStringLiteral("%{size_download}"),
                                            QStringLiteral("http://127.0.0.1:%1/large.bin").arg(port)});
        // Polls every 10 ms, sampling RSS between polls so the peak is taken while the body is
        // still in flight.
        while (!curl.waitForFinished(10))
            rssPeak = qMax(rssPeak, residentBytes());
        seconds += timer.elapsed() / 1000.0;
        // Compares curl's reported download size with kLargeBodySize, so a short or failed
        // transfer skips the benchmark instead of reporting a rate.
        if (curl.exitCode() != 0 || curl.readAllStandardOutput().toLongLong() != kLargeBodySize) {
            state.SkipWithError("curl did not receive the whole body");
            return;
        }
    }
    // Total bytes over total seconds: 3 iterations taking 1.5 s in all give 200 × 3 / 1.5 = 400
    // MiB/s; the 0.001 floor avoids dividing by zero.
    state.counters["MiB_per_s"] = kLargeBodySize / 1048576.0 * double(state.iterations()) / qMax(seconds, 0.001);
    if (!reportRss)
        return;
    state.counters["rss_before_MiB"] = rssBefore / 1048576.0;
    // Growth is peak minus the RSS measured before the first download, over all iterations.
    state.counters["rss_growth_MiB"] = (rssPeak - rssBefore) / 1048576.0;
}

void BM_KeepAliveJson(benchmark::State &state)
{
    KitServerThread kit;
    reportWrk(state, kit.port(), QStringLiteral("/health"));
}

void BM_KeepAliveNginxStatic(benchmark::State &state)
{
    NginxProcess nginx;
    if (!nginx.isRunning()) {
        state.SkipWithError("nginx did not start");
        return;
    }
    reportWrk(state, nginx.port(), QStringLiteral("/health.json"));
}

void BM_LargeBodyStream(benchmark::State &state)
{
    KitServerThread kit;
    streamLargeBody(state, kit.port(), true);
}

void BM_LargeBodyNginx(benchmark::State &state)
{
    NginxProcess nginx;
    if (!nginx.isRunning()) {
        state.SkipWithError("nginx did not start");
        return;
    }
    streamLargeBody(state, nginx.port(), false);
}

} // namespace

// Real time is used because the work runs in child processes and on the server thread, which the
// benchmark thread's CPU time would not count.
BENCHMARK(BM_KeepAliveJson)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_KeepAliveNginxStatic)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_LargeBodyStream)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeBodyNginx)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // The QCoreApplication must exist before the QThread, QProcess and socket objects the
    // benchmarks create.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    environment();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
