// A multipart/form-data upload of 200 MiB (one file part filling the kit's
// body limit) over loopback.
//
// BM_MultipartUploadThroughKit: a client thread sends the form to the HTTP kit
// running in the main thread, which streams the part into a temporary file;
// the time runs until the client has the reply. Reported: MiB/s, the process's
// resident memory when idle (server listening, client connected) and its peak
// during the upload.
//
// BM_PlainSocketCopyToFile, the baseline in the same run: the same client and
// bytes, received by a plain blocking loop that writes them to a file in the
// same temporary directory, without parsing.
#include "web_server_kit/http_server_core/http_multipart_form_part.h"
#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/http_request_context.h"
#include "web_server_kit/http_server_core/http_response.h"
#include "web_server_kit/http_server_core/http_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

// The multipart body's size, 200 × 1,048,576 bytes; it is sent as the Content-Length and is also
// the body limit the upload is meant to fill.
constexpr qint64 kBodyLimit = 209715200;
// The content goes out in slices of this size, all from the same block, and the last slice is
// shorter.
constexpr qint64 kBlockSize = 1048576;
const QByteArray kBoundary = "----KestroBenchBoundary7MA4YWxkTrZu0gW";

// Wire pieces of the upload, sent in order: head, formStart, block repeated up to contentSize
// bytes, then formEnd.
struct UploadBytes
{
    QByteArray head;      // request line and headers
    QByteArray formStart; // first line and the part's header block
    QByteArray formEnd;   // close marker
    QByteArray block;     // the content, repeated
    qint64 contentSize = 0;

    UploadBytes()
    {
        formStart = "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"big.bin\"\r\n"
                    "Content-Type: application/octet-stream\r\n\r\n";
        formEnd = "\r\n--" + kBoundary + "--\r\n";
        // The content gets whatever is left of kBodyLimit after the part's header block and the
        // close marker, so the three parts add up to exactly the Content-Length declared in head.
        contentSize = kBodyLimit - formStart.size() - formEnd.size();
        // Content-Length counts only the body (formStart, content, formEnd), not these header
        // lines.
        head = "POST /upload HTTP/1.1\r\nHost: bench\r\nContent-Type: multipart/form-data; boundary=" + kBoundary
            + "\r\nContent-Length: " + QByteArray::number(kBodyLimit) + "\r\n\r\n";
        // Random bytes: a CR every 256 bytes on average, as in binary files.
        block.resize(kBlockSize);
        // A fixed seed makes every run and both benchmarks send identical bytes.
        std::mt19937 random(53);
        for (char &byte : block)
            byte = char(random() & 0xff);
    }

    // Every byte on the wire, head included: the receiver's expected count and the basis of MiB/s.
    qint64 total() const { return head.size() + formStart.size() + contentSize + formEnd.size(); }
};

// Built once on first call; main calls this before any benchmark so filling the block is never
// timed.
const UploadBytes &uploadBytes()
{
    static const UploadBytes bytes;
    return bytes;
}

// Lines look like "VmRSS:    12345 kB"; the number after the field is in kB, so 12345 gives
// 12,641,280 bytes. Returns -1 when the file cannot be opened or the field is absent.
qint64 residentBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Lets the kernel forget the peak so far, so that VmHWM covers one upload.
void resetPeakResident()
{
    // Writing "5" to clear_refs resets the kernel's peak resident size; if the open fails, VmHWM
    // keeps the peak of the whole process so far.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// send may take only part of the buffer, so this loops until all is out. MSG_NOSIGNAL turns a
// closed peer into an error return rather than SIGPIPE. Zero or a negative result ends with false.
bool sendAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

// Connects, waits for `go`, sends the whole upload and reads until the reply's
// body "ok" arrives or the server closes.
bool runClient(quint16 port, std::atomic<bool> *connected, std::atomic<bool> *go)
{
    const UploadBytes &bytes = uploadBytes();
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        // connected is set even on failure, so the main thread's wait for it does not spin
        // forever.
        connected->store(true);
        return false;
    }
    connected->store(true);
    // Holding back until go lets the server side sample idle memory while connected but before any
    // byte flows.
    while (!go->load())
        std::this_thread::yield();
    bool ok = sendAll(fd, bytes.head.constData(), bytes.head.size())
              && sendAll(fd, bytes.formStart.constData(), bytes.formStart.size());
    // left drops by 1 MiB per pass; when under 1 MiB, qMin sends only the remainder.
    for (qint64 left = bytes.contentSize; ok && left > 0; left -= kBlockSize)
        ok = sendAll(fd, bytes.block.constData(), qMin(left, kBlockSize));
    ok = ok && sendAll(fd, bytes.formEnd.constData(), bytes.formEnd.size());
    QByteArray reply;
    char buffer[4096];
    // Reads until the reply ends in "ok", or the peer closes or fails.
    while (ok && !reply.endsWith("ok")) {
        const ssize_t count = ::recv(fd, buffer, sizeof(buffer), 0);
        if (count <= 0)
            break;
        reply.append(buffer, count);
    }
    ::close(fd);
    return ok && reply.startsWith("HTTP/1.1 200") && reply.endsWith("ok");
}

void BM_MultipartUploadThroughKit(benchmark::State &state)
{
    const UploadBytes &bytes = uploadBytes();
    double seconds = 0;
    qint64 idleMax = 0;
    qint64 peakMax = 0;
    // Each iteration builds its own listener and server on a port chosen by the system, so nothing
    // carries over between uploads.
    for (auto _ : state) {
        QTcpServer listener;
        HttpServer server(nullptr);
        listener.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&listener, &QTcpServer::newConnection, &listener, [&] {
            while (QTcpSocket *socket = listener.nextPendingConnection())
                server.handleIncomingConnection(socket);
        });
        qint64 received = -1;
        QObject::connect(&server, &HttpServer::httpRequest, &server, [&](HttpRequestContext *context) {
            const QList<HttpMultipartFormPart> &parts = context->request()->multipartFormParts();
            // received is the single part's content size, or -1 when there is not exactly one part
            // or it has no content; it must equal contentSize afterwards.
            received = parts.size() == 1 && parts.first().content ? parts.first().content->size() : -1;
            context->response()->send("ok");
        });

        std::atomic<bool> connected{false};
        std::atomic<bool> go{false};
        std::atomic<bool> done{false};
        bool clientOk = false;
        std::thread client([&] {
            clientOk = runClient(listener.serverPort(), &connected, &go);
            done.store(true);
        });
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(1);
        // The server runs on this thread, so the loop must keep running during the upload; this 1
        // ms poll quits it once the client thread is done.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done.load())
                loop.quit();
        });
        // Processing events until the client connects lets the listener hand the socket to the
        // server; the extra 50 ms lets that settle before the idle sample.
        while (!connected.load())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const qint64 idle = residentBytes("VmRSS:");
        // The peak is cleared after the idle sample, so VmHWM read later covers this upload only.
        resetPeakResident();

        QElapsedTimer timer;
        timer.start();
        go.store(true);
        poll.start();
        loop.exec();
        // Time runs from releasing the client until the loop notices it is done, up to one poll
        // interval late.
        seconds += timer.nsecsElapsed() / 1e9;
        // Joining first makes clientOk safe to read.
        client.join();
        const qint64 peak = residentBytes("VmHWM:");
        idleMax = qMax(idleMax, idle);
        peakMax = qMax(peakMax, peak);
        if (!clientOk || received != bytes.contentSize) {
            state.SkipWithError("the upload did not arrive whole");
            break;
        }
        // Runs events still queued from this upload before the listener and server go out of
        // scope.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    // Total bytes times iterations over summed seconds; qMax avoids dividing by zero.
    state.counters["MiB_per_s"] = bytes.total() / 1048576.0 * double(state.iterations()) / qMax(seconds, 0.001);
    state.counters["rss_idle_MiB"] = idleMax / 1048576.0;
    state.counters["rss_peak_MiB"] = peakMax / 1048576.0;
    // Peak and idle are each the maximum over iterations, possibly taken from different ones.
    state.counters["rss_growth_MiB"] = (peakMax - idleMax) / 1048576.0;
}

// Accepts one connection, writes every byte it receives to a file until the
// expected count is in, and answers "ok".
void runPlainReceiver(int listenFd, const QString &path, qint64 expected, bool *ok)
{
    // A failed accept or open skips the loop, so ok becomes false unless expected is zero.
    const int fd = ::accept(listenFd, nullptr, nullptr);
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char> buffer(524288);
    qint64 total = 0;
    // Head and form lines are written to the file unparsed along with the content.
    while (fd >= 0 && file >= 0 && total < expected) {
        const ssize_t count = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (count <= 0)
            break;
        if (::write(file, buffer.data(), size_t(count)) != count)
            break;
        total += count;
    }
    *ok = total == expected;
    // The reply satisfies runClient's checks: it starts with "HTTP/1.1 200" and ends with "ok".
    const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    if (fd >= 0) {
        sendAll(fd, reply.constData(), reply.size());
        ::close(fd);
    }
    if (file >= 0)
        ::close(file);
    ::unlink(QFile::encodeName(path).constData());
}

void BM_PlainSocketCopyToFile(benchmark::State &state)
{
    const UploadBytes &bytes = uploadBytes();
    QTemporaryDir temporaryDir;
    double seconds = 0;
    for (auto _ : state) {
        // Binding to port 0 lets the system choose a port; getsockname then reads it back.
        const int listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(listenFd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        ::listen(listenFd, 1);
        ::getsockname(listenFd, reinterpret_cast<sockaddr *>(&address), &length);

        bool receiverOk = false;
        // The receiver starts before the client connects; the backlog of one holds the connection
        // until accept.
        std::thread receiver(runPlainReceiver, listenFd, temporaryDir.filePath(QStringLiteral("copy.bin")),
                             bytes.total(), &receiverOk);
        std::atomic<bool> connected{false};
        // go starts true: there is no idle sample here, so the client sends at once.
        std::atomic<bool> go{true};
        QElapsedTimer timer;
        timer.start();
        // The client runs on this thread, so the time spans connecting through reading the reply.
        const bool clientOk = runClient(ntohs(address.sin_port), &connected, &go);
        seconds += timer.nsecsElapsed() / 1e9;
        receiver.join();
        ::close(listenFd);
        if (!clientOk || !receiverOk) {
            state.SkipWithError("the copy did not arrive whole");
            break;
        }
    }
    state.counters["MiB_per_s"] = bytes.total() / 1048576.0 * double(state.iterations()) / qMax(seconds, 0.001);
}

} // namespace

// Three fixed iterations of 200 MiB each; real time because the work happens on other threads.
BENCHMARK(BM_MultipartUploadThroughKit)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainSocketCopyToFile)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Both receivers write into the same private directory.
    QTemporaryDir temporaryDir;
    // Setting TMPDIR sends temporary files of code that consults it into this directory, which is
    // removed when main returns.
    qputenv("TMPDIR", temporaryDir.path().toLocal8Bit());
    // Builds the upload's pieces before any timing begins.
    uploadBytes();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
