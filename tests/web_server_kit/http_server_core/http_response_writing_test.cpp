/*
 * Checks the bytes the kit writes for responses over a loopback TestServer and a raw client. It
 * covers exact heads of small replies, how a large body is cut into writes, that a small reply is
 * one write on a low-delay socket, and Range handling for a file body. RecordingSocket is
 * installed through the server's socket factory and logs each writeData call together with the
 * bytes still waiting before it, so tests see the write pattern and not only what arrives. The
 * requests within a test share one keep-alive connection, so each reply must be exactly as long as
 * its head says for the next one to parse.
 */
#include "http_test_server.h"
#include "log_capture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using http_test::RawClient;
using http_test::RawResponse;
using http_test::TestServer;

// Records every piece handed to the socket and what waited unsent before it.
class RecordingSocket : public QTcpSocket
{
public:
    // One writeData call: the bytes handed over, and bytesToWrite() just before it, which is what
    // earlier writes still had unsent.
    struct Piece
    {
        qint64 size;
        qint64 unsentBefore;
    };
    // Points at the test's list; left null, nothing is recorded.
    QList<Piece> *pieces = nullptr;

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        // Recorded before passing on, so bytesToWrite() does not yet include this call's data.
        if (pieces)
            pieces->append({size, bytesToWrite()});
        return QTcpSocket::writeData(data, size);
    }
};

QByteArray patternBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

} // namespace

TEST(HttpResponseWritingTest, ExactBytesOfSmallReplies)
{
    TestServer server([](HttpRequestContext *context) {
        HttpResponse *response = context->response();
        const QString path = context->request()->path();
        if (path == "/json") {
            response->setContentType("application/json");
            response->send("{}");
        } else if (path == "/empty") {
            // The application sets Content-Length 5 but sends no body; the expected head shows the
            // kit writes Content-Length: 0 instead.
            response->headers().setHeader("Content-Length", "5");
            response->send(QByteArray());
        } else if (path == "/long-head") {
            // A 5000-byte header value, to check that a long head arrives whole and the reply
            // still ends where its head says.
            response->headers().addHeader("X-Long", QString(5000, 'v'));
            response->send("x");
        }
    });
    RawClient client(server.port());
    client.send("GET /json HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    RawResponse json;
    ASSERT_TRUE(client.readResponse(&json));
    // The exact expected bytes also fix the header order: Connection, then Content-Type, then
    // Content-Length.
    EXPECT_EQ(json.head + json.body, "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Type: application/json\r\n"
                                     "Content-Length: 2\r\n\r\n{}");

    client.send("GET /empty HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    RawResponse empty;
    ASSERT_TRUE(client.readResponse(&empty));
    EXPECT_EQ(empty.head, "HTTP/1.1 200 OK\r\nConnection: keep-alive\r\nContent-Length: 0\r\n\r\n");

    client.send("GET /long-head HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    RawResponse longHead;
    ASSERT_TRUE(client.readResponse(&longHead));
    EXPECT_EQ(longHead.header("X-Long"), QByteArray(5000, 'v'));
    EXPECT_EQ(longHead.body, "x");
    // An open connection with an empty buffer after 20 ms shows that no byte followed any of the
    // three replies.
    EXPECT_TRUE(client.staysOpen(20));
    EXPECT_EQ(client.buffer(), QByteArray());
}

TEST(HttpResponseWritingTest, LargeBodyGoesOutInPacedPieces)
{
    const QByteArray body = patternBytes(1000000);
    QList<RecordingSocket::Piece> pieces;
    TestServer server([&](HttpRequestContext *context) { context->response()->send(body); });
    server.setSocketFactory([&] {
        auto *socket = new RecordingSocket();
        socket->pieces = &pieces;
        return socket;
    });
    RawClient client(server.port());
    client.send("GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    RawResponse response;
    ASSERT_TRUE(client.readResponse(&response));
    EXPECT_EQ(response.body, body);
    EXPECT_TRUE(client.waitForClose());

    qint64 total = 0;
    ASSERT_FALSE(pieces.isEmpty());
    // The head rides with the first piece of the body.
    EXPECT_EQ(pieces.first().size, response.head.size() + 16384);
    for (const auto &piece : pieces.mid(1)) {
        // Later pieces hold at most 16384 bytes, and each goes out only when fewer than 8192 bytes
        // wait unsent: the pacing the test's name refers to.
        EXPECT_LE(piece.size, 16384);
        EXPECT_LE(piece.unsentBefore, 8191);
    }
    for (const auto &piece : pieces)
        total += piece.size;
    // The pieces add up to the head plus the body, so nothing was written twice or dropped.
    EXPECT_EQ(total, response.head.size() + body.size());
    // 1000000 / 16384 is 61 in integer division, so at least 61 writes are expected.
    EXPECT_GE(pieces.size(), 1000000 / 16384);
}

// A small response is one write on a socket without Nagle's delay, so it
// leaves in one segment and at once, whether the connection stays or closes.
TEST(HttpResponseWritingTest, SmallResponseLeavesInOneWriteWithoutDelay)
{
    QList<RecordingSocket::Piece> pieces;
    QPointer<QTcpSocket> accepted;
    TestServer server([&](HttpRequestContext *context) {
        context->response()->setContentType("application/json");
        context->response()->send(QByteArray(3000, 'j'));
    });
    server.setSocketFactory([&] {
        auto *socket = new RecordingSocket();
        socket->pieces = &pieces;
        // A QPointer, so a socket the kit deletes reads as null instead of dangling.
        accepted = socket;
        return socket;
    });
    RawClient client(server.port());
    // Keep-alive comes first because the close request ends the connection both rounds share.
    for (const QByteArray &connection : {QByteArray("keep-alive"), QByteArray("close")}) {
        SCOPED_TRACE(connection.toStdString());
        // Cleared each round, so the single-write check counts only this response.
        pieces.clear();
        client.send("GET / HTTP/1.1\r\nHost: h\r\nConnection: " + connection + "\r\n\r\n");
        RawResponse response;
        ASSERT_TRUE(client.readResponse(&response));
        EXPECT_EQ(response.body.size(), 3000);
        if (connection == "keep-alive") {
            ASSERT_TRUE(accepted);
            // LowDelayOption at 1 means Nagle's algorithm is off on the accepted socket.
            EXPECT_EQ(accepted->socketOption(QAbstractSocket::LowDelayOption).toInt(), 1);
        }
        // Exactly one writeData per response, holding the head and all 3000 body bytes.
        ASSERT_EQ(pieces.size(), 1);
        EXPECT_EQ(pieces.first().size, response.head.size() + 3000);
    }
}

TEST(HttpResponseWritingTest, RangesOnAFile)
{
    QTemporaryDir dir;
    const QByteArray data = patternBytes(1000);
    const QString fileName = dir.filePath("file.bin");
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    TestServer server([&](HttpRequestContext *context) {
        HttpResponse *response = context->response();
        // Each request opens its own QFile, so every response reads the file from its start.
        auto *file = new QFile(fileName);
        file->open(QIODevice::ReadOnly);
        // /missing and /preset serve the same file with a 404 status or a preset Content-Length,
        // for the rows below.
        if (context->request()->path() == "/missing")
            response->setStatusCode(404);
        if (context->request()->path() == "/preset")
            response->headers().setHeader("Content-Length", "5");
        response->setContentType("application/octet-stream");
        response->setMessageBody(file);
    });
    RawClient client(server.port());

    auto fetch = [&](const QByteArray &method, const QByteArray &path, const QByteArray &headers) {
        client.send(method + " " + path + " HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n" + headers + "\r\n");
        RawResponse response;
        // For HEAD the client must not wait for Content-Length bytes that never come.
        EXPECT_TRUE(client.readResponse(&response, method == "HEAD"));
        return response;
    };

    const RawResponse plain = fetch("GET", "/", "");
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.header("Accept-Ranges"), "bytes");
    EXPECT_EQ(plain.header("Content-Length"), "1000");
    EXPECT_EQ(plain.body, data);
    const QByteArray etag = plain.header("ETag");
    // Only the length of 40 is checked; the value is then reused byte for byte in the If-Range
    // rows.
    EXPECT_EQ(etag.size(), 40);

    const struct
    {
        const char *name;
        QByteArray method;
        QByteArray path;
        QByteArray headers;
        int status;
        QByteArray contentRange;
        QByteArray contentLength;
        QByteArray body;
    } rows[] = {
        {"open range", "GET", "/", "Range: bytes=100-\r\n", 206, "bytes 100-999/1000", "900", data.mid(100)},
        {"closed range", "GET", "/", "Range: bytes=0-99\r\n", 206, "bytes 0-99/1000", "100", data.left(100)},
        {"closed range inside", "GET", "/", "Range: bytes=100-199\r\n", 206, "bytes 100-199/1000", "100",
         data.mid(100, 100)},
        {"one byte", "GET", "/", "Range: bytes=5-5\r\n", 206, "bytes 5-5/1000", "1", data.mid(5, 1)},
        {"last byte past the end", "GET", "/", "Range: bytes=990-5000\r\n", 206, "bytes 990-999/1000", "10",
         data.mid(990)},
        {"huge last byte", "GET", "/", "Range: bytes=990-99999999999999999999\r\n", 206, "bytes 990-999/1000", "10",
         data.mid(990)},
        {"first of several ranges", "GET", "/", "Range: bytes=0-9,20-29\r\n", 206, "bytes 0-9/1000", "10",
         data.left(10)},
        {"last before first", "GET", "/", "Range: bytes=10-5\r\n", 200, "", "1000", data},
        {"last byte", "GET", "/", "Range: bytes=999-\r\n", 206, "bytes 999-999/1000", "1", data.mid(999)},
        {"start beyond the body", "GET", "/", "Range: bytes=1000-\r\n", 416, "bytes */1000", "0", ""},
        {"closed range beyond the body", "GET", "/", "Range: bytes=1000-1010\r\n", 416, "bytes */1000", "0", ""},
        {"suffix range", "GET", "/", "Range: bytes=-100\r\n", 200, "", "1000", data},
        {"huge start", "GET", "/", "Range: bytes=99999999999999999999-\r\n", 200, "", "1000", data},
        {"If-Range equal to the ETag", "GET", "/", "Range: bytes=10-\r\nIf-Range: " + etag + "\r\n", 206,
         "bytes 10-999/1000", "990", data.mid(10)},
        {"If-Range other text", "GET", "/", "Range: bytes=10-\r\nIf-Range: \"" + etag + "\"\r\n", 200, "", "1000",
         data},
        {"If-Range date", "GET", "/", "Range: bytes=10-\r\nIf-Range: Wed, 21 Oct 2015 07:28:00 GMT\r\n", 200, "",
         "1000", data},
        {"404 ignores Range", "GET", "/missing", "Range: bytes=100-\r\n", 404, "", "1000", data},
        {"application's Content-Length replaced", "GET", "/preset", "", 200, "", "1000", data},
        {"Head gets the head only", "HEAD", "/", "", 200, "", "1000", ""},
        {"Head with a range", "HEAD", "/", "Range: bytes=100-\r\n", 206, "bytes 100-999/1000", "900", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const RawResponse response = fetch(row.method, row.path, row.headers);
        EXPECT_EQ(response.status, row.status);
        EXPECT_EQ(response.header("Content-Range"), row.contentRange);
        // A missing header reads as empty, so an empty expected value matches an absent header.
        EXPECT_EQ(response.header("Content-Length"), row.contentLength);
        EXPECT_EQ(response.body, row.body);
    }
    // Every reply above left the connection open and nothing extra on it.
    EXPECT_TRUE(client.staysOpen(20));
    EXPECT_EQ(client.buffer(), QByteArray());
}
