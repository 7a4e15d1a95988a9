#pragma once

// The attacks one hostile client makes on the server, each as a function that
// runs in a thread of its own (AttackThread) until it is done or stopped, and
// reports what it saw. The tests assert on the reports; the bench measures the
// well-behaved client meanwhile.

#include "hostile_client_kit.h"

#include "client_server_protocol/core/message_args_compression.h"
#include "client_server_protocol/core/network_message_type.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QRegularExpression>

namespace kestro_server_app_test {

// Attack volumes: large enough that an undefended server shows the fault,
// small enough for a CI machine.
namespace hostile_attacks {
// Ping bytes a flooding client writes at most.
constexpr qint64 kFloodBytes = 24 * 1024 * 1024;
// Bytes without a frame start.
constexpr qint64 kGarbageBytes = 48 * 1024 * 1024;
// Connections trickling one 8 MiB frame each, and how much of it they send at once.
constexpr int kTrickleConnections = 6;
constexpr qint32 kTrickleDeclaredBytes = 8 * 1024 * 1024;
constexpr qint64 kTrickleSentAtOnce = 7 * 1024 * 1024 + 512 * 1024;
// The decoded string of one compressed ping (its compressed form is some 40 KiB).
constexpr int kAmplifiedStringBytes = 40 * 1024 * 1024;
// What the unauthenticated requests declare and the most they send of it.
constexpr qint64 kDeclaredJsonBody = 200 * 1024 * 1024;
constexpr qint64 kDeclaredUploadBody = 100 * 1024 * 1024;
constexpr qint64 kSentBodyAtMost = 48 * 1024 * 1024;
// Text of one posted message, and the receive buffer of a client that never reads.
constexpr int kPostedTextBytes = 4000;
constexpr int kStuckReceiveBuffer = 4096;
} // namespace hostile_attacks

// A protocol client after the handshake writes pings as fast as it can and
// never reads, up to maxBytes or until stopped.
inline void floodPings(quint16 port, qint64 maxBytes, const std::atomic<bool> &stop, std::atomic<qint64> *sent)
{
    ProtocolClient attacker;
    if (!attacker.open(port, QDeadlineTimer(30000), hostile_attacks::kStuckReceiveBuffer)) {
        return;
    }
    QByteArray batch;
    for (int i = 0; i < 8192; ++i) {
        batch += pingFrame(1000 + i);
    }
    while (!stop && *sent < maxBytes) {
        if (!attacker.stream().writeAll(batch, QDeadlineTimer(600000), &stop)) {
            return;
        }
        *sent += batch.size();
    }
    // Hold the connection until told to leave.
    while (!stop) {
        QThread::msleep(50);
    }
}

// Bytes that hold no frame start, after the protocol handshake. *closed turns
// true when the server ended the connection (a write failed, or it closed
// within 20 s of the last byte sent).
inline void sendGarbage(quint16 port, qint64 maxBytes, const std::atomic<bool> &stop, std::atomic<qint64> *sent,
                        std::atomic<bool> *closed)
{
    ProtocolClient attacker;
    if (!attacker.open(port, QDeadlineTimer(30000))) {
        return;
    }
    QByteArray chunk(1 << 20, '\0');
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        // Never 'X', the signature's first byte.
        chunk[i] = char('a' + i % 23);
    }
    while (!stop && *sent < maxBytes) {
        if (!attacker.stream().writeAll(chunk, QDeadlineTimer(60000), &stop)) {
            break;
        }
        *sent += chunk.size();
    }
    if (stop) {
        return;
    }
    *closed = attacker.stream().drainUntilClosed(QDeadlineTimer(20000), 20000);
}

// Protocol clients that each send a frame header declaring 8 MiB and most of
// the frame, then one byte a second. *closedCount counts those the server
// closed; *allClosedAfterMs is when the last one went (from its first byte).
inline void trickleFrames(quint16 port, int count, int maxWaitMs, const std::atomic<bool> &stop,
                          std::atomic<int> *closedCount, std::atomic<qint64> *allClosedAfterMs)
{
    std::vector<std::unique_ptr<ProtocolClient>> clients;
    for (int i = 0; i < count; ++i) {
        auto client = std::make_unique<ProtocolClient>();
        if (client->open(port, QDeadlineTimer(30000))) {
            clients.push_back(std::move(client));
        }
    }
    QElapsedTimer sinceFirstByte;
    sinceFirstByte.start();
    const QByteArray body(hostile_attacks::kTrickleSentAtOnce, 'k');
    std::vector<bool> closed(clients.size(), false);
    for (size_t i = 0; i < clients.size(); ++i) {
        if (!clients[i]->stream().writeAll(frameHeader(hostile_attacks::kTrickleDeclaredBytes) + body,
                                           QDeadlineTimer(60000), &stop)) {
            closed[i] = true;
        }
    }
    while (!stop && sinceFirstByte.elapsed() < maxWaitMs) {
        int stillOpen = 0;
        for (size_t i = 0; i < clients.size(); ++i) {
            if (!closed[i]) {
                closed[i] = clients[i]->stream().peerHasClosed()
                    || !clients[i]->stream().writeAll(QByteArray(1, 'k'), QDeadlineTimer(1000), &stop);
            }
            stillOpen += closed[i] ? 0 : 1;
        }
        *closedCount = int(clients.size()) - stillOpen;
        if (stillOpen == 0) {
            *allClosedAfterMs = sinceFirstByte.elapsed();
            return;
        }
        QThread::msleep(1000);
    }
}

// The frame of a ping whose compressed arguments decode to a huge string.
inline QByteArray amplifyingPingFrame(int stringBytes)
{
    namespace csp = client_server_protocol;
    ArgList args;
    args.appendInt32(7);
    args.appendInt64(QDateTime::currentMSecsSinceEpoch());
    args.appendString(QString(stringBytes, QLatin1Char('A')));
    QByteArray message(4, '\0');
    qToLittleEndian<quint16>(quint16(csp::NetworkMessageType::NetworkMessageWithCompressedArgsDataMark),
                             message.data());
    qToLittleEndian<quint16>(quint16(csp::NetworkMessageType(csp::NetworkMessageType::PingRequest).toInt()),
                             message.data() + 2);
    message += csp::MessageArgsCompression::compress(args.toByteArray());
    return DataFrame(message).toByteArray();
}

// Sends the amplifying frames, then an ordinary ping; *settled turns true once
// that ping is answered or the server closed the connection (either way the
// frames before it were dealt with).
inline void amplifyLog(quint16 port, int frames, const std::atomic<bool> &stop, std::atomic<bool> *settled)
{
    ProtocolClient attacker;
    if (!attacker.open(port, QDeadlineTimer(30000))) {
        return;
    }
    const QByteArray frame = amplifyingPingFrame(hostile_attacks::kAmplifiedStringBytes);
    for (int i = 0; i < frames && !stop; ++i) {
        if (!attacker.stream().writeAll(frame, QDeadlineTimer(60000), &stop)) {
            *settled = attacker.stream().peerHasClosed();
            return;
        }
    }
    *settled = attacker.ping(120000) >= 0 || attacker.stream().peerHasClosed();
}

struct BodyAttackReport
{
    std::atomic<int> status{0};
    std::atomic<qint64> sent{0};
    std::atomic<bool> closed{false};
};

// An HTTPS request whose head declares a body of declaredBytes: sends the head,
// the prefix and filler (up to hostile_attacks::kSentBodyAtMost) while it
// watches for the reply, and stops sending once the reply came.
inline void pushBodyUntilReply(quint16 port, const QByteArray &head, const QByteArray &bodyPrefix,
                               qint64 declaredBytes, const std::atomic<bool> &stop, BodyAttackReport *report)
{
    TlsStream stream;
    if (!stream.connectTcp(port) || !stream.handshake(QDeadlineTimer(30000))) {
        return;
    }
    const QByteArray start = head + "Content-Length: " + QByteArray::number(declaredBytes) + "\r\n\r\n" + bodyPrefix;
    if (!stream.writeAll(start, QDeadlineTimer(30000), &stop)) {
        report->closed = true;
        return;
    }
    report->sent = bodyPrefix.size();
    const QByteArray filler(64 * 1024, 'f');
    QByteArray received;
    const qint64 toSend = std::min(declaredBytes, hostile_attacks::kSentBodyAtMost);
    while (!stop) {
        HttpReply reply;
        QByteArray copy = received;
        if (takeHttpReply(&copy, &reply)) {
            report->status = reply.status;
            return;
        }
        const qint64 remaining = toSend - report->sent;
        pollfd entry{stream.fd(), short(POLLIN | (remaining > 0 ? POLLOUT : 0)), 0};
        ::poll(&entry, 1, 100);
        if (entry.revents & (POLLIN | POLLHUP | POLLERR)) {
            if (stream.readSome(&received, QDeadlineTimer(0)) == IoResult::Closed) {
                HttpReply last;
                if (takeHttpReply(&received, &last)) {
                    report->status = last.status;
                }
                report->closed = true;
                return;
            }
        }
        if (remaining > 0 && (entry.revents & POLLOUT)) {
            const int written = stream.trySend(QByteArrayView(filler.constData(),
                                                              std::min<qint64>(remaining, filler.size())));
            if (written < 0) {
                report->closed = true;
                return;
            }
            report->sent += written;
        }
    }
}

// Unauthenticated POST to a JSON route with a huge declared body.
inline void unauthenticatedJsonPost(quint16 port, const std::atomic<bool> &stop, BodyAttackReport *report)
{
    pushBodyUntilReply(port,
                       "POST /api/v1/rooms/1/messages HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                       "Authorization: Bearer 00112233445566778899aabbccddeeff\r\n"
                       "Content-Type: application/json\r\n",
                       "{\"content\":\"", hostile_attacks::kDeclaredJsonBody, stop, report);
}

// Unauthenticated multipart upload.
inline void unauthenticatedUpload(quint16 port, const std::atomic<bool> &stop, BodyAttackReport *report)
{
    pushBodyUntilReply(port,
                       "POST /api/v1/share-files HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                       "Authorization: Bearer 00112233445566778899aabbccddeeff\r\n"
                       "Content-Type: multipart/form-data; boundary=kestro-attack-boundary\r\n",
                       "--kestro-attack-boundary\r\nContent-Disposition: form-data; name=\"file\"; "
                       "filename=\"big.bin\"\r\nContent-Type: application/octet-stream\r\n\r\n",
                       hostile_attacks::kDeclaredUploadBody, stop, report);
}

// The id of the first public room in the reply of GET /api/v1/rooms (every
// user of a new database is in it), 0 when none.
inline qint64 publicRoomId(quint16 port, const QByteArray &cookieHeader)
{
    HttpsClient client;
    if (!client.open(port, QDeadlineTimer(30000))) {
        return 0;
    }
    const HttpReply reply = client.request("GET", "/api/v1/rooms", QByteArray(), {cookieHeader});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\"roomId\"\\s*:\\s*(\\d+),\\s*\"roomType\"\\s*:\\s*\"Public\"")).match(QString::fromUtf8(reply.body));
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

// Posts count messages of kPostedTextBytes into the room over one keep-alive
// connection; returns how many were answered 200.
inline int postMessages(quint16 port, const QByteArray &cookieHeader, qint64 roomId, int count,
                        const std::atomic<bool> *stop = nullptr)
{
    HttpsClient client;
    if (!client.open(port, QDeadlineTimer(30000))) {
        return 0;
    }
    const QByteArray path = "/api/v1/rooms/" + QByteArray::number(roomId) + "/messages";
    const QByteArray text(hostile_attacks::kPostedTextBytes, 'm');
    int posted = 0;
    for (int i = 0; i < count && !(stop && *stop); ++i) {
        const HttpReply reply = client.request("POST", path, "{\"content\":\"" + QByteArray::number(i) + text + "\"}",
                                               {cookieHeader, "Content-Type: application/json"});
        if (reply.status != 200) {
            break;
        }
        ++posted;
    }
    return posted;
}

// A stream that reads: counts the "TextMessagesCreated" events it gets.
inline void followEvents(EventStreamClient *stream, const std::atomic<bool> &stop,
                         std::atomic<int> *created, std::atomic<bool> *closed)
{
    while (!stop) {
        EventStreamClient::Frame frame;
        if (stream->readFrame(&frame, QDeadlineTimer(200))) {
            if (frame.opcode == 1 && frame.payload.contains("\"TextMessagesCreated\"")) {
                ++*created;
            } else if (frame.opcode == 8) {
                *closed = true;
                return;
            }
        } else if (stream->isClosed()) {
            *closed = true;
            return;
        }
    }
}

// A new client from sourceAddress: TLS, the protocol handshake, a login as
// userName and a ping. The milliseconds all of it took, -1 when a step failed
// or the time ran out.
inline double newClientLogsInAndPings(quint16 port, const char *sourceAddress, const QString &userName,
                                      const QString &password, int timeoutMs)
{
    namespace csp = client_server_protocol;
    QElapsedTimer elapsed;
    elapsed.start();
    const QDeadlineTimer deadline(timeoutMs);
    ProtocolClient client;
    if (!client.open(port, deadline, 0, sourceAddress)
        || !client.send(csp::LoginRequest(client.nextRequestId(), userName, password, ClientType::Windows, QString(),
                                          false),
                        deadline)) {
        return -1;
    }
    const auto answer = client.awaitMessage(csp::NetworkMessageType::LoginResponse, deadline);
    if (!answer || static_cast<const csp::LoginResponse &>(*answer).status() != LoginResponseStatus::Success
        || client.ping(int(std::max<qint64>(1, deadline.remainingTime()))) < 0) {
        return -1;
    }
    return double(elapsed.nsecsElapsed()) / 1e6;
}

// The first flight of a TLS client (its ClientHello), as OpenSSL writes it.
inline QByteArray tlsClientHello()
{
    SSL_CTX *context = SSL_CTX_new(TLS_client_method());
    SSL *ssl = SSL_new(context);
    BIO *in = BIO_new(BIO_s_mem());
    BIO *out = BIO_new(BIO_s_mem());
    SSL_set_bio(ssl, in, out);
    SSL_connect(ssl);
    QByteArray hello(int(BIO_ctrl_pending(out)), '\0');
    BIO_read(out, hello.data(), int(hello.size()));
    SSL_free(ssl);
    SSL_CTX_free(context);
    ERR_clear_error();
    return hello;
}

// count sockets from 127.0.0.1 that each send firstBytes (the start of a TLS
// handshake) and then nothing, reading and dropping what the server answers,
// and reconnect whenever the server closes one, until stopped. *held counts
// those connected with their bytes sent, *reconnects the sockets the server
// closed.
inline void stallHandshakes(quint16 port, int count, const QByteArray &firstBytes, const std::atomic<bool> &stop,
                            std::atomic<int> *held, std::atomic<int> *reconnects)
{
    struct Stalled
    {
        std::unique_ptr<TlsStream> socket;
        bool sent = false;
    };
    std::vector<Stalled> sockets(static_cast<size_t>(count));
    std::vector<pollfd> waits(sockets.size());
    char sink[16384];
    while (!stop) {
        int sent = 0;
        for (size_t i = 0; i < sockets.size(); ++i) {
            Stalled &stalled = sockets[i];
            if (!stalled.socket) {
                stalled.socket = std::make_unique<TlsStream>();
                stalled.sent = false;
                if (!stalled.socket->connectTcp(port)) {
                    stalled.socket.reset();
                }
            }
            sent += stalled.sent ? 1 : 0;
            waits[i] = pollfd{stalled.socket ? stalled.socket->fd() : -1, short(stalled.sent ? POLLIN : POLLOUT), 0};
        }
        *held = sent;
        if (::poll(waits.data(), waits.size(), 100) <= 0) {
            continue;
        }
        for (size_t i = 0; i < sockets.size(); ++i) {
            Stalled &stalled = sockets[i];
            if (!stalled.socket || waits[i].revents == 0) {
                continue;
            }
            bool closed = (waits[i].revents & (POLLERR | POLLHUP)) != 0;
            if (!closed && !stalled.sent) {
                int error = 0;
                socklen_t size = sizeof(error);
                closed = ::getsockopt(waits[i].fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0
                    || ::send(waits[i].fd, firstBytes.constData(), size_t(firstBytes.size()), MSG_NOSIGNAL)
                        != ssize_t(firstBytes.size());
                stalled.sent = !closed;
            } else if (!closed) {
                const ssize_t received = ::recv(waits[i].fd, sink, sizeof(sink), 0);
                closed = received == 0 || (received < 0 && errno != EAGAIN && errno != EINTR);
            }
            if (closed) {
                ++*reconnects;
                stalled.socket.reset();
            }
        }
    }
}

} // namespace kestro_server_app_test
