/*
 * Checks how an HTTP connection lives and ends over real sockets: whether it persists by protocol
 * version and Connection header, whether responses leave whole and in request order, and whether a
 * request's contexts go away with the connection. Outside clients, curl and Python's http.client,
 * are run as child processes and must reuse a single connection. Two tests work on the server
 * object directly, one for session ids and the session pool, one for a socket handed over with its
 * request bytes already waiting in its buffer.
 */
#include "web_server_kit/http_server_core/http_session.h"
#include "web_server_kit/http_server_core/http_session_pool.h"

#include "http_test_server.h"
#include "log_capture.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

namespace {

using http_test::RawClient;
using http_test::RawResponse;
using http_test::TestServer;

// Runs curl without blocking the event loop the server lives on.
QByteArray runCurl(const QStringList &arguments, int *exitCode)
{
    // The 30-second limit of curl itself stops a hung transfer even if the wait below gives up
    // first.
    QProcess curl;
    curl.start("curl", QStringList{"--silent", "--show-error", "--max-time", "30"} + arguments);
    // qWaitFor keeps spinning the event loop, so the in-process server goes on answering while
    // curl runs; a timeout or crash gives an exit code of -1.
    const bool finished = QTest::qWaitFor([&] { return curl.state() == QProcess::NotRunning; }, http_test::kWaitMs);
    *exitCode = finished && curl.exitStatus() == QProcess::NormalExit ? curl.exitCode() : -1;
    return curl.readAllStandardOutput();
}

} // namespace

// HTTP/1.1 connections persist unless a side says "close"; HTTP/1.0 ones only
// when the client asks for keep-alive. A response after which the server
// closes says so.
TEST(HttpConnectionTest, KeepAliveDecidesWhetherTheConnectionStays)
{
    const QByteArray body(300000, 'k');
    TestServer server([&](HttpRequestContext *context) { context->response()->send(body); });

    // Each row's header lines go between the request line and the blank line; staysOpen is the
    // persistence the server must choose.
    const struct
    {
        const char *name;
        QByteArray requestLine;
        QByteArray header;
        bool staysOpen;
    } rows[] = {{"1.1 without header", "GET /1 HTTP/1.1\r\nHost: h\r\n", "", true},
                {"1.1 keep-alive", "GET /1 HTTP/1.1\r\nHost: h\r\n", "Connection: keep-alive\r\n", true},
                {"1.1 any case in a list", "GET /1 HTTP/1.1\r\nHost: h\r\n", "connection: Upgrade, KEEP-ALIVE\r\n", true},
                {"1.1 close", "GET /1 HTTP/1.1\r\nHost: h\r\n", "Connection: close\r\n", false},
                {"1.1 close in a list", "GET /1 HTTP/1.1\r\nHost: h\r\n", "Connection: TE, Close\r\n", false},
                {"1.1 close in a second line", "GET /1 HTTP/1.1\r\nHost: h\r\n", "Connection: TE\r\nConnection: close\r\n", false},
                {"1.0 without header", "GET /1 HTTP/1.0\r\n", "", false},
                {"1.0 keep-alive", "GET /1 HTTP/1.0\r\n", "Connection: Keep-Alive\r\n", true},
                {"1.2 without header", "GET /1 HTTP/1.2\r\nHost: h\r\n", "", true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The server is shared by every row, so the request count is measured against the total
        // before this row.
        const int requestsBefore = int(server.contexts().size());
        RawClient client(server.port());
        // A second request right behind the first: read only on a connection that persists.
        client.send(row.requestLine + row.header + "\r\n" + "GET /2 HTTP/1.1\r\nHost: h\r\n\r\n");
        RawResponse first;
        ASSERT_TRUE(client.readResponse(&first));
        EXPECT_EQ(first.body, body);
        // The server states its choice in each response, so a client can tell without waiting for
        // a close.
        EXPECT_EQ(first.header("Connection"), row.staysOpen ? "keep-alive" : "close");
        if (row.staysOpen) {
            RawResponse second;
            ASSERT_TRUE(client.readResponse(&second));
            EXPECT_EQ(second.body.size(), body.size());
            // Even after the second answer the connection must not close within 50 ms.
            EXPECT_TRUE(client.staysOpen(50));
            EXPECT_EQ(server.contexts().size(), requestsBefore + 2);
        } else {
            QByteArray rest;
            // Nothing after the first response: the pipelined second request was never read.
            EXPECT_TRUE(client.waitForClose(&rest));
            EXPECT_TRUE(rest.isEmpty());
            EXPECT_EQ(server.contexts().size(), requestsBefore + 1);
        }
    }
}

// A response the application marks "Connection: close" ends the connection too.
TEST(HttpConnectionTest, ResponseThatSaysCloseEndsTheConnection)
{
    TestServer server([](HttpRequestContext *context) {
        // This header is set by the application, not the client, yet it still ends an HTTP/1.1
        // connection that would persist by default.
        context->response()->headers().setHeader("Connection", "close");
        context->response()->send("bye");
    });
    RawClient client(server.port());
    client.send("GET / HTTP/1.1\r\nHost: h\r\n\r\n");
    RawResponse response;
    ASSERT_TRUE(client.readResponse(&response));
    EXPECT_EQ(response.body, "bye");
    EXPECT_EQ(response.header("Connection"), "close");
    EXPECT_TRUE(client.waitForClose());
}

// Responses leave in request order and whole, whatever order they become ready in.
TEST(HttpConnectionTest, ResponsesGoOutWholeAndInRequestOrder)
{
    // A 1,000,000-byte body keeps the connection busy sending while the smaller answers behind it
    // are already ready.
    const QByteArray big(1000000, 'b');
    TestServer server([&](HttpRequestContext *context) {
        const QString path = context->request()->path();
        if (path == "/big") {
            context->response()->send(big);
        } else if (path == "/late") {
            // The guard turns null if the connection, and with it the context, is gone before the
            // timer fires.
            QPointer<HttpRequestContext> later(context);
            QTimer::singleShot(200, [later] {
                if (later)
                    later->response()->send("late");
            });
        } else {
            context->response()->send(path.toUtf8());
        }
    });
    RawClient client(server.port());
    // /now is ready while /big is still going out; /late only after /now went out.
    client.send("GET /big HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"
                "GET /now HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"
                "GET /late HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n"
                "GET /last HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    // Read in order: /late must come before /last even though /last was answered at once and /late
    // only after 200 ms.
    RawResponse big1, now, late, last;
    ASSERT_TRUE(client.readResponse(&big1));
    ASSERT_TRUE(client.readResponse(&now));
    ASSERT_TRUE(client.readResponse(&late));
    ASSERT_TRUE(client.readResponse(&last));
    EXPECT_EQ(big1.body, big);
    EXPECT_EQ(now.body, "/now");
    EXPECT_EQ(late.body, "late");
    EXPECT_EQ(last.body, "/last");
    EXPECT_TRUE(client.staysOpen(20));
}

// With no handler, TestServer records each request's context and never answers it.
TEST(HttpConnectionTest, UnansweredRequestKeepsTheConnectionAndLaterRequestsArrive)
{
    TestServer server;
    RawClient client(server.port());
    client.send("GET /1 HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    ASSERT_TRUE(server.waitForRequests(1));
    // An unanswered request is neither answered nor closed by the server within 100 ms.
    EXPECT_TRUE(client.staysOpen(100));
    client.send("GET /2 HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.contexts().at(1)->request()->path(), "/2");
    // No byte has come back for either request.
    EXPECT_TRUE(client.buffer().isEmpty());

    // The client leaves; the contexts go with the connection.
    QPointer<HttpRequestContext> held = server.contexts().at(0);
    // The server deletes the contexts along with the connection, which the QPointer-based
    // contexts() list shows as null.
    client.socket()->disconnectFromHost();
    EXPECT_TRUE(QTest::qWaitFor([&] { return held.isNull(); }, http_test::kWaitMs));
    EXPECT_TRUE(server.contexts().at(1).isNull());
}

// A response sent after the client aborted must neither reach a deleted object nor log a writer
// error.
TEST(HttpConnectionTest, ResponseAfterTheClientLeftIsDropped)
{
    LogCapture logs;
    TestServer server;
    {
        RawClient client(server.port());
        client.send("GET / HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
        ASSERT_TRUE(server.waitForRequests(1));
        // The connection is gone once the context is.
        client.socket()->abort();
    }
    QPointer<HttpRequestContext> context = server.contexts().first();
    // Normally the context is already gone; if it is not, the send below is tried and must still
    // log no error.
    EXPECT_TRUE(QTest::qWaitFor([&] { return context.isNull(); }, http_test::kWaitMs));
    if (context)
        context->response()->send("too late");
    // "error occur" matches both the reader's "occurred" and the writer's "occured" messages.
    EXPECT_EQ(logs.count("error occur"), 0);
}

TEST(HttpConnectionTest, CurlFetchesAndReusesTheConnection)
{
    TestServer server([](HttpRequestContext *context) {
        context->response()->setContentType("text/plain");
        context->response()->send(context->request()->path().toUtf8() + "!");
    });
    const QString base = QString("http://127.0.0.1:%1").arg(server.port());
    int exitCode = 0;
    // Without any Connection header: HTTP/1.1 persists by default.
    const QByteArray output = runCurl({base + "/one", base + "/two", base + "/three"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(output, "/one!/two!/three!");
    EXPECT_EQ(server.connections(), 1);

    // HEAD returns the headers a GET would: "/x!" is 3 bytes, so Content-Length is 3 with no body
    // sent.
    const QByteArray head = runCurl({"--head", base + "/x"}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(head.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(head.contains("Content-Length: 3\r\n"));
}

TEST(HttpSessionTest, IdsAndPool)
{
    HttpServer server(nullptr);
    HttpSessionPool *pool = server.sessionPool();
    HttpSession *session = server.createHttpSession();
    // Session ids are 40 lowercase hex digits.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{40}$").match(session->id()).hasMatch());
    // Even a default-constructed session gets an id different from this one.
    EXPECT_NE(session->id(), HttpSession().id());
    pool->addSession(session);
    EXPECT_EQ(pool->session(session->id()), session);
    // A service pass leaves the live session in the pool.
    pool->service();
    EXPECT_EQ(pool->size(), 1);
    // Deleting the session removes it from the pool with no explicit removal call.
    delete session;
    EXPECT_EQ(pool->size(), 0);
}

// The web front hands over a socket whose first bytes it has already looked at.
TEST(HttpConnectionTest, RequestThatArrivedWithTheSocketIsServed)
{
    // The test accepts the connection itself and reads nothing from it, only peeking, so the
    // request is already buffered in the socket when the server gets it.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    HttpServer server(nullptr);
    QObject::connect(&server, &HttpServer::httpRequest,
                     [](HttpRequestContext *context) { context->response()->send("early"); });

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
    ASSERT_TRUE(client.waitForConnected(http_test::kWaitMs));
    client.write("GET / HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    client.flush();
    ASSERT_TRUE(listener.waitForNewConnection(http_test::kWaitMs));
    QTcpSocket *accepted = listener.nextPendingConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted->bytesAvailable() > 0; }, http_test::kWaitMs));
    // peek leaves the bytes unread; since they arrived before the handover, the server has to read
    // them without waiting for another readyRead.
    EXPECT_EQ(accepted->peek(8), "GET / HT");
    QPointer<QTcpSocket> serverSide(accepted);
    // From here the server owns the accepted socket.
    server.handleIncomingConnection(accepted);

    QByteArray received;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            received += client.readAll();
            return received.endsWith("early");
        },
        http_test::kWaitMs));
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200 OK\r\n"));
    client.abort();
    // After the client aborts, the server deletes its side of the socket.
    EXPECT_TRUE(QTest::qWaitFor([&] { return serverSide.isNull(); }, http_test::kWaitMs));
}

// Python's http.client reuses its connection without asking for keep-alive.
TEST(HttpConnectionTest, PythonClientReusesTheConnection)
{
    TestServer server([](HttpRequestContext *context) { context->response()->send(context->request()->path().toUtf8()); });
    const QString script = QStringLiteral("import http.client\n"
                                          "c = http.client.HTTPConnection('127.0.0.1', %1, timeout=30)\n"
                                          "for p in ('/a', '/b', '/c'):\n"
                                          "    c.request('GET', p)\n"
                                          "    r = c.getresponse()\n"
                                          "    print(r.status, r.read().decode())\n")
                               .arg(server.port());
    QProcess python;
    // The script makes three GET requests on one HTTPConnection, sends no Connection header and
    // prints each status and body.
    python.start("python3", {"-c", script});
    ASSERT_TRUE(QTest::qWaitFor([&] { return python.state() == QProcess::NotRunning; }, http_test::kWaitMs));
    // On failure, Python's error output is shown with the message.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput(), "200 /a\n200 /b\n200 /c\n");
    // All three requests used one connection, so HTTP/1.1 persisted without keep-alive being asked
    // for.
    EXPECT_EQ(server.connections(), 1);
}
