#pragma once

// Clients that attack the real program, and the well-behaved clients that
// watch it meanwhile: a TLS stream over OpenSSL with a deadline on every wait,
// the binary protocol's handshake and ping, HTTPS requests, a WebSocket event
// stream, the server as a child process and its memory.
//
// Everything here blocks its calling thread (the server is another process),
// so an attack runs in a thread of its own beside the victim. One TlsStream
// belongs to one thread. Nothing here uses GoogleTest: the bench shares it.

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/ping_request.h"
#include "client_server_protocol/session/ping_response.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtCore/QtEndian>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace kestro_server_app_test {

// The version of the binary protocol the clients speak.
constexpr qint32 kProtocolVersion = 21;

// Raises this process's soft descriptor limit to its hard limit (the attacks
// open thousands of sockets); returns the soft limit now in force.
inline qint64 raiseOwnDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return -1;
    }
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
    return qint64(limit.rlim_cur);
}

// A "Vm…" figure of /proc/<pid>/status in KiB ("VmRSS", "VmHWM"), -1 when the
// process is gone.
inline qint64 procStatusKb(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':')) {
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

// The number of descriptors the process has open, -1 when it is gone.
inline int openDescriptorCount(qint64 pid)
{
    QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    return fds.exists() ? int(fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size()) : -1;
}

// The soft descriptor limit of the process, -1 when unknown.
inline qint64 descriptorLimitOf(qint64 pid)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : limits.readAll().split('\n')) {
        if (line.startsWith("Max open files")) {
            return line.mid(int(sizeof("Max open files")) - 1).simplified().split(' ').value(0).toLongLong();
        }
    }
    return -1;
}

inline double loadAverage()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

// Waits (checking every 50 ms) until the condition holds or the time runs out;
// returns the condition's last value.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return condition();
        }
        QThread::msleep(50);
    }
    return true;
}

enum class IoResult { Done, TimedOut, Closed };

// One client connection over TLS on a non-blocking socket. Every operation
// takes a deadline and, where it may wait long, a stop flag checked between
// waits of at most 100 ms.
class TlsStream
{
public:
    enum class Step { Done, WantRead, WantWrite, Failed };

    TlsStream() = default;
    TlsStream(const TlsStream &) = delete;
    TlsStream &operator=(const TlsStream &) = delete;
    ~TlsStream()
    {
        if (m_ssl) {
            SSL_free(m_ssl);
        }
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    // Starts a TCP connection to 127.0.0.1:port. A receive buffer size above
    // 0 is set first: a client that never reads then holds the server back
    // after few bytes. A source address (another loopback address such as
    // 127.0.0.2) makes the client another host for the server.
    bool connectTcp(quint16 port, int receiveBufferBytes = 0, const char *sourceAddress = nullptr)
    {
        // A write to a connection the server closed must fail, not end this process.
        static const bool brokenPipesIgnored = [] { return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
        Q_UNUSED(brokenPipesIgnored);
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_fd < 0) {
            return false;
        }
        if (receiveBufferBytes > 0) {
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof(receiveBufferBytes));
        }
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        if (sourceAddress) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            if (::inet_pton(AF_INET, sourceAddress, &source.sin_addr) != 1
                || ::bind(m_fd, reinterpret_cast<const sockaddr *>(&source), sizeof(source)) != 0) {
                return false;
            }
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int result = ::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
        return result == 0 || errno == EINPROGRESS;
    }

    int fd() const { return m_fd; }
    bool isEncrypted() const { return m_encrypted; }

    // One step of the TCP connect and the TLS handshake, without waiting.
    Step stepHandshake()
    {
        if (m_fd < 0) {
            return Step::Failed;
        }
        if (!m_tcpConnected) {
            pollfd entry{m_fd, POLLOUT, 0};
            if (::poll(&entry, 1, 0) <= 0) {
                return Step::WantWrite;
            }
            int error = 0;
            socklen_t size = sizeof(error);
            if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
                return Step::Failed;
            }
            m_tcpConnected = true;
            m_ssl = SSL_new(context());
            SSL_set_fd(m_ssl, m_fd);
            SSL_set_mode(m_ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        }
        const int result = SSL_connect(m_ssl);
        if (result == 1) {
            m_encrypted = true;
            return Step::Done;
        }
        switch (SSL_get_error(m_ssl, result)) {
        case SSL_ERROR_WANT_READ:
            return Step::WantRead;
        case SSL_ERROR_WANT_WRITE:
            return Step::WantWrite;
        default:
            ERR_clear_error();
            return Step::Failed;
        }
    }

    bool handshake(QDeadlineTimer deadline)
    {
        for (;;) {
            const Step step = stepHandshake();
            if (step == Step::Done || step == Step::Failed) {
                return step == Step::Done;
            }
            if (deadline.hasExpired()) {
                return false;
            }
            waitFor(step == Step::WantRead ? POLLIN : POLLOUT, deadline);
        }
    }

    // Sends all bytes. False when the peer closed, the time ran out or *stop
    // turned true first.
    bool writeAll(QByteArrayView bytes, QDeadlineTimer deadline, const std::atomic<bool> *stop = nullptr)
    {
        qsizetype offset = 0;
        while (offset < bytes.size()) {
            const int chunk = int(std::min<qsizetype>(bytes.size() - offset, 1 << 20));
            const int written = SSL_write(m_ssl, bytes.data() + offset, chunk);
            if (written > 0) {
                offset += written;
                continue;
            }
            const int error = SSL_get_error(m_ssl, written);
            if (error != SSL_ERROR_WANT_WRITE && error != SSL_ERROR_WANT_READ) {
                ERR_clear_error();
                return false;
            }
            if (deadline.hasExpired() || (stop && stop->load())) {
                return false;
            }
            waitFor(error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline);
        }
        return true;
    }

    // Writes what the socket takes now: the count written, 0 when it takes
    // nothing now, -1 when the peer closed. After a 0 the next call must offer
    // at least as many bytes (OpenSSL finishes the record it began).
    int trySend(QByteArrayView bytes)
    {
        const int written = SSL_write(m_ssl, bytes.data(), int(std::min<qsizetype>(bytes.size(), 1 << 20)));
        if (written > 0) {
            return written;
        }
        const int error = SSL_get_error(m_ssl, written);
        if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) {
            return 0;
        }
        ERR_clear_error();
        return -1;
    }

    // Appends what arrives to *out: Done as soon as some bytes came, Closed when
    // the peer closed (or reset) the connection, TimedOut otherwise.
    IoResult readSome(QByteArray *out, QDeadlineTimer deadline)
    {
        char buffer[65536];
        for (;;) {
            const int count = SSL_read(m_ssl, buffer, sizeof(buffer));
            if (count > 0) {
                out->append(buffer, count);
                return IoResult::Done;
            }
            const int error = SSL_get_error(m_ssl, count);
            if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) {
                ERR_clear_error();
                return IoResult::Closed;
            }
            if (deadline.hasExpired()) {
                return IoResult::TimedOut;
            }
            waitFor(error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, deadline);
        }
    }

    // Reads and drops everything until the peer closes: true when it closed
    // before the deadline or before quietMs passed without a byte.
    bool drainUntilClosed(QDeadlineTimer deadline, int quietMs)
    {
        QByteArray sink;
        for (;;) {
            QDeadlineTimer quiet(std::min<qint64>(quietMs, std::max<qint64>(0, deadline.remainingTime())));
            sink.clear();
            switch (readSome(&sink, quiet)) {
            case IoResult::Closed:
                return true;
            case IoResult::TimedOut:
                return false;
            case IoResult::Done:
                break;
            }
        }
    }

    // Whether the peer has closed the connection, looked at without waiting
    // (what arrived meanwhile is dropped).
    bool peerHasClosed()
    {
        QByteArray sink;
        for (;;) {
            sink.clear();
            const IoResult result = readSome(&sink, QDeadlineTimer(0));
            if (result != IoResult::Done) {
                return result == IoResult::Closed;
            }
        }
    }

private:
    static SSL_CTX *context()
    {
        static SSL_CTX *shared = [] {
            SSL_CTX *made = SSL_CTX_new(TLS_client_method());
            // The server's certificate is self-signed.
            SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
            return made;
        }();
        return shared;
    }

    void waitFor(short events, QDeadlineTimer deadline)
    {
        pollfd entry{m_fd, events, 0};
        ::poll(&entry, 1, int(std::clamp<qint64>(deadline.remainingTime(), 0, 100)));
    }

    int m_fd = -1;
    SSL *m_ssl = nullptr;
    bool m_tcpConnected = false;
    bool m_encrypted = false;
};

// Opens count TLS connections at once and hands them back once each finished
// its handshake or failed, or the time ran out: those that did not make it
// are closed. The handshakes run side by side, so a server that accepts
// nothing more costs one deadline, not one per connection. greet, when given,
// writes a connection's first bytes as soon as it is encrypted (with its
// index among the encrypted ones): the server closes a connection that stays
// silent for long.
inline std::vector<std::unique_ptr<TlsStream>> openTlsCrowd(
    quint16 port, int count, QDeadlineTimer deadline, int receiveBufferBytes = 0,
    const std::function<void(TlsStream &, size_t)> &greet = {})
{
    std::vector<std::unique_ptr<TlsStream>> pending;
    for (int i = 0; i < count; ++i) {
        auto stream = std::make_unique<TlsStream>();
        if (stream->connectTcp(port, receiveBufferBytes)) {
            pending.push_back(std::move(stream));
        }
    }
    std::vector<std::unique_ptr<TlsStream>> done;
    while (!pending.empty() && !deadline.hasExpired()) {
        std::vector<pollfd> waits;
        std::vector<std::unique_ptr<TlsStream>> still;
        for (auto &stream : pending) {
            const TlsStream::Step step = stream->stepHandshake();
            if (step == TlsStream::Step::Done) {
                if (greet) {
                    greet(*stream, done.size());
                }
                done.push_back(std::move(stream));
            } else if (step != TlsStream::Step::Failed) {
                waits.push_back(pollfd{stream->fd(), short(step == TlsStream::Step::WantRead ? POLLIN : POLLOUT), 0});
                still.push_back(std::move(stream));
            }
        }
        pending = std::move(still);
        if (!waits.empty()) {
            ::poll(waits.data(), waits.size(), 100);
        }
    }
    return done;
}

// Plain TCP connections that send nothing, once connected (or the time ran out).
inline std::vector<std::unique_ptr<TlsStream>> openSilentSockets(quint16 port, int count, QDeadlineTimer deadline)
{
    std::vector<std::unique_ptr<TlsStream>> sockets;
    for (int i = 0; i < count; ++i) {
        auto socket = std::make_unique<TlsStream>();
        if (socket->connectTcp(port)) {
            sockets.push_back(std::move(socket));
        }
    }
    for (auto &socket : sockets) {
        pollfd entry{socket->fd(), POLLOUT, 0};
        ::poll(&entry, 1, int(std::max<qint64>(0, deadline.remainingTime())));
    }
    return sockets;
}

// What an idle crowd member sends first: three in four speak the protocol
// (handshake and a ping), the others make one HTTPS request with the cookie
// header and keep their connection.
inline void greetAsIdleClient(TlsStream &stream, size_t index, const QByteArray &cookieHeader)
{
    QByteArray greeting;
    if (index % 4 != 0) {
        greeting = DataFrame(client_server_protocol::HandshakeRequest(1, kProtocolVersion, HostPort(), {}).toByteArray(false))
                       .toByteArray();
        greeting += DataFrame(client_server_protocol::PingRequest(2, QDateTime::currentMSecsSinceEpoch(), 0)
                                  .toByteArray(false))
                        .toByteArray();
    } else {
        greeting = "GET /api/v1/status HTTP/1.1\r\nHost: 127.0.0.1\r\n" + cookieHeader + "\r\n\r\n";
    }
    stream.writeAll(greeting, QDeadlineTimer(2000));
}

// A function run in a thread of its own until it returns or stop() is called
// (the destructor stops and joins).
class AttackThread
{
public:
    explicit AttackThread(std::function<void(const std::atomic<bool> &stop)> body)
        : m_thread([this, body = std::move(body)] {
            body(m_stop);
            m_finished = true;
        })
    {
    }
    ~AttackThread() { stop(); }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    bool isFinished() const { return m_finished; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

// The binary protocol over a TlsStream: frames, the handshake a client sends
// first, pings.
class ProtocolClient
{
public:
    TlsStream &stream() { return m_stream; }

    // TLS and the protocol handshake.
    bool open(quint16 port, QDeadlineTimer deadline, int receiveBufferBytes = 0, const char *sourceAddress = nullptr)
    {
        if (!m_stream.connectTcp(port, receiveBufferBytes, sourceAddress) || !m_stream.handshake(deadline)) {
            return false;
        }
        return greet(deadline);
    }

    // The protocol handshake on an encrypted stream.
    bool greet(QDeadlineTimer deadline)
    {
        namespace csp = client_server_protocol;
        return send(csp::HandshakeRequest(nextRequestId(), kProtocolVersion, HostPort(), {}), deadline)
            && awaitMessage(csp::NetworkMessageType::HandshakeResponse, deadline) != nullptr;
    }

    bool send(const client_server_protocol::NetworkMessage &message, QDeadlineTimer deadline)
    {
        return m_stream.writeAll(DataFrame(message.toByteArray(false)).toByteArray(), deadline);
    }

    // The first message of the type that arrives (others are dropped), null
    // when none came in time or the server closed.
    std::unique_ptr<client_server_protocol::NetworkMessage> awaitMessage(
        client_server_protocol::NetworkMessageType type, QDeadlineTimer deadline,
        const std::function<bool(const client_server_protocol::NetworkMessage &)> &accept = {})
    {
        for (;;) {
            for (DataFrame frame = DataFrame::readFrom(&m_buffer); !frame.isNull();
                 frame = DataFrame::readFrom(&m_buffer)) {
                std::unique_ptr<client_server_protocol::NetworkMessage> message(
                    client_server_protocol::NetworkMessage::createFromByteArray(frame.data()));
                if (message && message->type() == type && (!accept || accept(*message))) {
                    return message;
                }
            }
            if (m_stream.readSome(&m_buffer, deadline) != IoResult::Done) {
                return nullptr;
            }
        }
    }

    // One ping's round trip in milliseconds, -1 when its answer did not come in time.
    double ping(int timeoutMs)
    {
        namespace csp = client_server_protocol;
        const QDeadlineTimer deadline(timeoutMs);
        const qint32 requestId = nextRequestId();
        QElapsedTimer roundTrip;
        roundTrip.start();
        if (!send(csp::PingRequest(requestId, QDateTime::currentMSecsSinceEpoch(), 0), deadline)) {
            return -1;
        }
        const auto answer = awaitMessage(csp::NetworkMessageType::PingResponse, deadline,
                                         [requestId](const csp::NetworkMessage &message) {
                                             return static_cast<const csp::PingResponse &>(message).requestId()
                                                 == requestId;
                                         });
        return answer ? double(roundTrip.nsecsElapsed()) / 1e6 : -1;
    }

    qint32 nextRequestId() { return ++m_lastRequestId; }

private:
    TlsStream m_stream;
    QByteArray m_buffer;
    qint32 m_lastRequestId = 0;
};

// The wire form of a ping frame.
inline QByteArray pingFrame(qint32 requestId)
{
    return DataFrame(client_server_protocol::PingRequest(requestId, QDateTime::currentMSecsSinceEpoch(), 0)
                         .toByteArray(false))
        .toByteArray();
}

// A frame header as a peer writes it: the signature, a declared data length
// and a checksum (which is not checked before the data is complete).
inline QByteArray frameHeader(qint32 declaredLength)
{
    QByteArray header = dataFrameSignature;
    char word[4];
    qToLittleEndian(declaredLength, word);
    header.append(word, 4);
    header.append(QByteArray(4, '\0'));
    return header;
}

// One HTTP reply: its status, head and body.
struct HttpReply
{
    int status = 0;
    QByteArray head;
    QByteArray body;

    // The value of the first header of that name (compared without case).
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                return line.mid(colon + 1).trimmed();
            }
        }
        return QByteArray();
    }
};

// Parses one reply from the front of *buffer: true and the reply cut out when
// its head and Content-Length body are complete.
inline bool takeHttpReply(QByteArray *buffer, HttpReply *reply)
{
    const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return false;
    }
    HttpReply parsed;
    parsed.head = buffer->left(headEnd);
    parsed.status = parsed.head.split(' ').value(1).toInt();
    const qint64 length = parsed.header("Content-Length").toLongLong();
    if (buffer->size() < headEnd + 4 + length) {
        return false;
    }
    parsed.body = buffer->mid(headEnd + 4, length);
    buffer->remove(0, headEnd + 4 + length);
    *reply = parsed;
    return true;
}

// An HTTPS keep-alive connection that sends requests one after another. When
// the server closed the connection before a request got any answer, the
// request is sent once more on a new connection, as browsers and curl do.
class HttpsClient
{
public:
    TlsStream &stream() { return *m_stream; }

    bool open(quint16 port, QDeadlineTimer deadline)
    {
        m_port = port;
        m_stream = std::make_unique<TlsStream>();
        m_buffer.clear();
        return m_stream->connectTcp(port) && m_stream->handshake(deadline);
    }

    // Sends the request and waits for its reply; status 0 when none came.
    HttpReply request(const QByteArray &method, const QByteArray &path, const QByteArray &body = QByteArray(),
                      const QList<QByteArray> &headers = {}, int timeoutMs = 30000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        const QByteArray bytes = requestBytes(method, path, body, headers);
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (attempt > 0 && !open(m_port, deadline)) {
                break;
            }
            if (!m_stream->writeAll(bytes, deadline)) {
                continue;
            }
            HttpReply reply;
            IoResult result = IoResult::Done;
            while (!takeHttpReply(&m_buffer, &reply)) {
                result = m_stream->readSome(&m_buffer, deadline);
                if (result != IoResult::Done) {
                    break;
                }
            }
            if (reply.status != 0 || result != IoResult::Closed || !m_buffer.isEmpty()) {
                return reply;
            }
        }
        return HttpReply();
    }

    static QByteArray requestBytes(const QByteArray &method, const QByteArray &path, const QByteArray &body,
                                   const QList<QByteArray> &headers)
    {
        QByteArray bytes = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        for (const QByteArray &header : headers) {
            bytes += header + "\r\n";
        }
        if (!body.isEmpty() || method == "POST") {
            bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        }
        return bytes + "\r\n" + body;
    }

private:
    std::unique_ptr<TlsStream> m_stream = std::make_unique<TlsStream>();
    QByteArray m_buffer;
    quint16 m_port = 0;
};

// Logs in over the web API and returns the "Cookie" header that names the
// session, empty when the login failed.
inline QByteArray webLoginCookie(quint16 port, const QString &userName, const QString &password)
{
    HttpsClient client;
    if (!client.open(port, QDeadlineTimer(30000))) {
        return QByteArray();
    }
    const HttpReply reply = client.request(
        "POST", "/api/v1/login",
        QStringLiteral("{\"userName\":\"%1\",\"password\":\"%2\"}").arg(userName, password).toUtf8(),
        {"Content-Type: application/json"});
    const QByteArray setCookie = reply.header("Set-Cookie");
    return reply.status == 200 && !setCookie.isEmpty() ? "Cookie: " + setCookie.split(';').value(0) : QByteArray();
}

// A WebSocket of the event stream: the upgrade, then the server's frames.
class EventStreamClient
{
public:
    struct Frame
    {
        int opcode = 0;
        QByteArray payload;
    };

    TlsStream &stream() { return m_stream; }

    // TLS and the upgrade with the cookie header; true once the server
    // answered 101.
    bool open(quint16 port, const QByteArray &cookieHeader, QDeadlineTimer deadline, int receiveBufferBytes = 0)
    {
        if (!m_stream.connectTcp(port, receiveBufferBytes) || !m_stream.handshake(deadline)) {
            return false;
        }
        const QByteArray upgrade = "GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                                   "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                   "Sec-WebSocket-Version: 13\r\n"
            + cookieHeader + "\r\n\r\n";
        if (!m_stream.writeAll(upgrade, deadline)) {
            return false;
        }
        while (m_buffer.indexOf("\r\n\r\n") < 0) {
            if (m_stream.readSome(&m_buffer, deadline) != IoResult::Done) {
                return false;
            }
        }
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        const bool switched = m_buffer.startsWith("HTTP/1.1 101");
        m_buffer.remove(0, headEnd + 4);
        return switched;
    }

    // The next frame; false when the connection closed (isClosed()) or the
    // time ran out.
    bool readFrame(Frame *frame, QDeadlineTimer deadline)
    {
        while (!takeFrame(frame)) {
            const IoResult result = m_stream.readSome(&m_buffer, deadline);
            if (result != IoResult::Done) {
                m_closed = result == IoResult::Closed;
                return false;
            }
        }
        return true;
    }

    bool isClosed() const { return m_closed; }

    // The close frame's code, read (and everything before it dropped) until
    // the close frame or the end of the connection: the code, 0 for an end
    // without a close frame, -1 when the stream stayed open past quietMs of
    // silence or the deadline.
    int awaitClose(QDeadlineTimer deadline, int quietMs)
    {
        for (;;) {
            Frame frame;
            while (takeFrame(&frame)) {
                if (frame.opcode == 8) {
                    return frame.payload.size() >= 2 ? qFromBigEndian<quint16>(frame.payload.constData()) : 0;
                }
            }
            QDeadlineTimer quiet(std::min<qint64>(quietMs, std::max<qint64>(0, deadline.remainingTime())));
            const IoResult result = m_stream.readSome(&m_buffer, quiet);
            if (result == IoResult::Closed) {
                return 0;
            }
            if (result == IoResult::TimedOut) {
                return -1;
            }
        }
    }

private:
    bool takeFrame(Frame *frame)
    {
        if (m_buffer.size() < 2) {
            return false;
        }
        const auto *bytes = reinterpret_cast<const uchar *>(m_buffer.constData());
        qint64 length = bytes[1] & 0x7f;
        qsizetype offset = 2;
        if (length == 126) {
            if (m_buffer.size() < 4) {
                return false;
            }
            length = qFromBigEndian<quint16>(bytes + 2);
            offset = 4;
        } else if (length == 127) {
            if (m_buffer.size() < 10) {
                return false;
            }
            length = qint64(qFromBigEndian<quint64>(bytes + 2));
            offset = 10;
        }
        if (m_buffer.size() < offset + length) {
            return false;
        }
        frame->opcode = bytes[0] & 0x0f;
        frame->payload = m_buffer.mid(offset, length);
        m_buffer.remove(0, offset + length);
        return true;
    }

    TlsStream m_stream;
    QByteArray m_buffer;
    bool m_closed = false;
};

// The server program as a child process, for attacks: its console output goes
// to a file (a pipe that nobody reads would stall its logging), its logs to a
// directory, its temporary files to a directory of its own, and its
// descriptor limit may be lowered (soft and hard) before it starts.
class HostileServer
{
public:
    explicit HostileServer(const QString &workingDirectory)
        : m_dir(workingDirectory)
    {
    }
    ~HostileServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    QString logDir() const { return m_dir + QStringLiteral("/logs"); }
    QString tempDir() const { return m_dir + QStringLiteral("/tmp"); }
    QString consolePath() const { return m_dir + QStringLiteral("/console.txt"); }

    // Starts the program on a free loopback port and waits until it listens;
    // false (with the console output in *error) when it did not.
    bool start(quint16 port, int descriptorLimit, QString *error)
    {
        m_port = port;
        QDir().mkpath(logDir());
        QDir().mkpath(tempDir());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), tempDir());
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(m_dir);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(consolePath());
        m_process.setChildProcessModifier([descriptorLimit] {
            // The server goes with this process, should it end abruptly.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (descriptorLimit > 0) {
                const rlimit limit{rlim_t(descriptorLimit), rlim_t(descriptorLimit)};
                setrlimit(RLIMIT_NOFILE, &limit);
            }
        });
        m_process.start(QStringLiteral(KESTRO_SERVER_EXECUTABLE),
                        {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                         QStringLiteral("--storage-dir"), QStringLiteral("data"), QStringLiteral("--log-dir"),
                         logDir()});
        const QString bound = QStringLiteral("Successfully bound to 127.0.0.1:%1").arg(port);
        const bool listening = m_process.waitForStarted(30000) && waitUntil([&] {
            return m_process.state() == QProcess::NotRunning || consoleContains(bound);
        }, 90000) && consoleContains(bound);
        if (!listening && error) {
            *error = consoleTail();
        }
        return listening;
    }

    quint16 port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }
    bool isRunning() { return m_process.state() == QProcess::Running && procStatusKb(pid(), "VmRSS") > 0; }
    qint64 residentKb() const { return procStatusKb(pid(), "VmRSS"); }
    qint64 peakResidentKb() const { return procStatusKb(pid(), "VmHWM"); }

    // SIGTERM and the exit code, or -1000 when it did not end normally in time.
    int stop()
    {
        if (m_process.state() == QProcess::NotRunning) {
            return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1000;
        }
        ::kill(pid_t(pid()), SIGTERM);
        if (!m_process.waitForFinished(60000)) {
            return -1000;
        }
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1000;
    }

    bool consoleContains(const QString &text) const
    {
        QFile console(consolePath());
        return console.open(QIODevice::ReadOnly) && console.readAll().contains(text.toUtf8());
    }

    // The last few KiB of the console output (for failure messages).
    QString consoleTail() const
    {
        QFile console(consolePath());
        if (!console.open(QIODevice::ReadOnly)) {
            return QString();
        }
        console.seek(std::max<qint64>(0, console.size() - 4096));
        return QString::fromUtf8(console.read(4096));
    }

private:
    QString m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

// Total size and longest line of the files below a directory.
struct FileTreeText
{
    qint64 totalBytes = 0;
    qint64 longestLine = 0;
    int files = 0;
};

inline FileTreeText measureFileTree(const QString &directory)
{
    FileTreeText result;
    QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ++result.files;
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        qint64 line = 0;
        while (!file.atEnd()) {
            const QByteArray chunk = file.read(1 << 20);
            result.totalBytes += chunk.size();
            for (const char c : chunk) {
                line = c == '\n' ? 0 : line + 1;
                result.longestLine = std::max(result.longestLine, line);
            }
        }
    }
    return result;
}

} // namespace kestro_server_app_test
