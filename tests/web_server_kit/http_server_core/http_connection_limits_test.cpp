// Deadlines and body limits of a connection, and the application's look at a
// request's head before its body is read, over real sockets.
#include "web_server_kit/http_server_core/http_limits.h"

#include "http_test_server.h"
#include "log_capture.h"
#include "multipart_test_support.h"

#include <QtCore/QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using http_test::RawClient;
using http_test::RawResponse;
using http_test::TestServer;
using multipart_test::PrivateTempDir;

const QString kLimitsReaderError = QStringLiteral("HttpRequestStreamReader error occurred.");

HttpLimits shortHttpLimits()
{
    HttpLimits limits;
    limits.idleTimeoutMs = 400;
    limits.requestHeadTimeoutMs = 600;
    limits.bodyBaseTimeoutMs = 600;
    // Large enough that the size of the test bodies adds nothing noticeable.
    limits.bodyMinBytesPerSecond = 1000000000;
    limits.lingeringCloseMs = 2000;
    return limits;
}

// Sends the bytes one at a time, one every 50 ms, until the server closes the
// connection or the bytes run out; true when the server closed it first.
bool trickleHttpUntilClosed(RawClient &client, const QByteArray &bytes)
{
    qsizetype next = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (next < bytes.size() && client.socket()->state() == QAbstractSocket::ConnectedState) {
            client.socket()->write(bytes.mid(next++, 1));
            client.socket()->flush();
        }
    });
    timer.start(50);
    return client.waitForClose() && next < bytes.size();
}

void answerHttp(HttpRequestContext *context, int status, const QByteArray &body)
{
    context->response()->setStatusCode(HttpResponseStatusCode(status));
    context->response()->send(body);
}

} // namespace

// An idle keep-alive connection is closed; one with a request under way is not,
// however long the application takes.
TEST(HttpConnectionLimitsTest, IdleConnectionsCloseAfterTheIdleTime)
{
    TestServer server([](HttpRequestContext *context) {
        if (context->request()->path() != "/never")
            answerHttp(context, 200, "ok");
    });
    server.server()->setLimits(shortHttpLimits());

    RawClient silent(server.port());
    ASSERT_TRUE(silent.isConnected());
    QByteArray received;
    EXPECT_TRUE(silent.waitForClose(&received));
    EXPECT_TRUE(received.isEmpty());

    RawClient served(server.port());
    served.send("GET /a HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    RawResponse response;
    ASSERT_TRUE(served.readResponse(&response));
    EXPECT_EQ(response.body, "ok");
    // Still usable right after its answer, then closed once idle.
    served.send("GET /b HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    ASSERT_TRUE(served.readResponse(&response));
    EXPECT_EQ(response.body, "ok");
    EXPECT_TRUE(served.waitForClose());

    RawClient waiting(server.port());
    waiting.send("GET /never HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_TRUE(waiting.staysOpen(1500));
}

// Neither a head nor a body can be kept open by sending a byte now and then;
// what ends them is logged as a warning.
TEST(HttpConnectionLimitsTest, TrickledHeadAndBodyCloseAtTheirDeadlines)
{
    const QByteArray form =
        "--B\r\nContent-Disposition: form-data; name=\"f\"\r\n\r\n" + QByteArray(200, 'b') + "\r\n--B--\r\n";
    const struct
    {
        const char *name;
        QByteArray start;
        QByteArray trickle;
        QString warning;
    } rows[] = {
        {"head", "GET / HTTP/1.1\r\nHost: h\r\n", QByteArray(200, 'X') + ": y\r\n\r\n",
         "Closing an HTTP connection whose request head was not complete in time"},
        {"body", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 200\r\n\r\n", QByteArray(200, 'b'),
         "Closing an HTTP connection whose request body was not complete in time"},
        {"multipart body",
         "POST / HTTP/1.1\r\nHost: h\r\nContent-Type: multipart/form-data; boundary=B\r\nContent-Length: "
             + QByteArray::number(form.size()) + "\r\n\r\n",
         form, "Closing an HTTP connection whose request body was not complete in time"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture logs;
        TestServer server([](HttpRequestContext *context) { answerHttp(context, 200, "ok"); });
        server.server()->setLimits(shortHttpLimits());
        RawClient client(server.port());
        ASSERT_TRUE(client.isConnected());
        client.send(row.start);
        EXPECT_TRUE(trickleHttpUntilClosed(client, row.trickle));
        EXPECT_TRUE(client.buffer().isEmpty());
        EXPECT_EQ(logs.count(row.warning), 1);
        EXPECT_EQ(logs.count(kLimitsReaderError), 1);
        // A slow client is no fault of the server's.
        EXPECT_FALSE(logs.contains(QtCriticalMsg, QString()));
        EXPECT_TRUE(server.contexts().isEmpty());
    }
}

// The application answers from the head: a large body is never read (the
// client has its answer before it sends a byte of it), a small one is read and
// dropped and the connection goes on.
TEST(HttpConnectionLimitsTest, AnswerFromTheHeadLeavesTheBodyUnread)
{
    PrivateTempDir temp;
    ASSERT_TRUE(temp.isValid());
    QStringList served;
    TestServer server([&](HttpRequestContext *context) {
        served.append(context->request()->path());
        answerHttp(context, 200, "served");
    });
    server.server()->setLimits(shortHttpLimits());
    server.setHeadHandler([](HttpRequestContext *context) {
        if (context->request()->headers().hasHeader("X-Deny"))
            answerHttp(context, 401, "denied");
    });

    const struct
    {
        const char *name;
        QByteArray head;
    } unread[] = {
        {"announced length",
         "POST /up HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nX-Deny: 1\r\n"
         "Content-Length: 100000000\r\n\r\n"},
        {"multipart form",
         "POST /up HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nX-Deny: 1\r\n"
         "Content-Type: multipart/form-data; boundary=B\r\nContent-Length: 100000000\r\n\r\n"},
    };
    for (const auto &row : unread) {
        SCOPED_TRACE(row.name);
        RawClient client(server.port());
        client.send(row.head);
        RawResponse response;
        ASSERT_TRUE(client.readResponse(&response));
        EXPECT_EQ(response.status, 401);
        EXPECT_EQ(response.body, "denied");
        EXPECT_EQ(response.header("Connection"), "close");
        // What the client sends after the answer is dropped, and the server closes.
        client.send("--B\r\nContent-Disposition: form-data; name=\"f\"; filename=\"f\"\r\n\r\n"
                    + QByteArray(100000, 'x'));
        EXPECT_TRUE(client.waitForClose());
        EXPECT_TRUE(client.buffer().isEmpty());
    }
    EXPECT_TRUE(temp.files().isEmpty()) << temp.files().join(", ").toStdString();
    EXPECT_TRUE(served.isEmpty());

    RawClient small(server.port());
    small.send("POST /up HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nX-Deny: 1\r\nContent-Length: 5\r\n\r\nhello"
               "GET /next HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    RawResponse first;
    RawResponse second;
    ASSERT_TRUE(small.readResponse(&first));
    ASSERT_TRUE(small.readResponse(&second));
    EXPECT_EQ(first.status, 401);
    EXPECT_EQ(first.header("Connection"), "keep-alive");
    EXPECT_EQ(second.body, "served");
    EXPECT_EQ(served, QStringList{"/next"});
}

// A client that keeps sending the body after its answer from the head gets the
// answer whole; the server drops only a little more of the body, then holds
// the client back until the lingering time ends and closes.
TEST(HttpConnectionLimitsTest, ClientThatKeepsSendingAnUnreadBodyIsHeldBack)
{
    TestServer server;
    HttpLimits limits = shortHttpLimits();
    limits.lingeringCloseMs = 3000;
    limits.lingeringDropBytes = 64 * 1024;
    server.server()->setLimits(limits);
    server.setHeadHandler([](HttpRequestContext *context) { answerHttp(context, 401, "denied"); });

    // A plain descriptor: it goes on sending after the server's end of sending.
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ASSERT_EQ(::fcntl(client, F_SETFL, ::fcntl(client, F_GETFL) | O_NONBLOCK), 0);
    const QByteArray head = "POST /up HTTP/1.1\r\nHost: h\r\nContent-Length: 1000000000\r\n\r\n";
    ASSERT_EQ(::send(client, head.constData(), size_t(head.size()), MSG_NOSIGNAL), head.size());

    const QByteArray piece(65536, 'x');
    QByteArray received;
    qint64 offered = 0;
    const bool closed = QTest::qWaitFor(
        [&] {
            char buffer[4096];
            ssize_t count;
            while ((count = ::recv(client, buffer, sizeof(buffer), 0)) > 0)
                received.append(buffer, count);
            // As much as the system takes at once.
            ssize_t sent;
            while ((sent = ::send(client, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL)) > 0)
                offered += sent;
            return server.openSockets() == 0 && server.connections() == 1;
        },
        http_test::kWaitMs);
    ::close(client);
    EXPECT_TRUE(closed) << "still open after " << offered / 1024 << " KiB";
    // Dropping at full speed for the lingering time would take gigabytes;
    // what passes is the limit and the buffers of both ends.
    EXPECT_LT(offered, 12 * 1024 * 1024);
    EXPECT_TRUE(received.startsWith("HTTP/1.1 401")) << received.left(200).toStdString();
    EXPECT_TRUE(received.endsWith("denied")) << received.left(200).toStdString();
    EXPECT_TRUE(received.contains("\r\nConnection: close\r\n"));
}

// Refused connections linger only up to a bound per client address and in
// all; past it they close at once, their answer still delivered when the
// client sent nothing more. A place freed by a client that leaves serves the next.
TEST(HttpConnectionLimitsTest, RefusedConnectionsLingerWithinBounds)
{
    TestServer server;
    HttpLimits limits = shortHttpLimits();
    // Longer than the test: whatever closes, closes for the bound.
    limits.lingeringCloseMs = 120000;
    limits.maxLingeringClosesPerClient = 2;
    limits.maxLingeringCloses = 3;
    server.server()->setLimits(limits);
    server.setHeadHandler([](HttpRequestContext *context) { answerHttp(context, 401, "denied"); });

    // Plain descriptors: they keep their side open after the server's end of sending.
    QList<int> clients;
    const auto refusedClient = [&](const char *from) {
        const int client = ::socket(AF_INET, SOCK_STREAM, 0);
        EXPECT_GE(client, 0);
        clients.append(client);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        EXPECT_EQ(::bind(client, reinterpret_cast<sockaddr *>(&local), sizeof(local)), 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(server.port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        EXPECT_EQ(::fcntl(client, F_SETFL, ::fcntl(client, F_GETFL) | O_NONBLOCK), 0);
        const QByteArray head = "POST /up HTTP/1.1\r\nHost: h\r\nContent-Length: 1000000000\r\n\r\n";
        EXPECT_EQ(::send(client, head.constData(), size_t(head.size()), MSG_NOSIGNAL), head.size());
        QByteArray received;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                char buffer[4096];
                ssize_t count;
                while ((count = ::recv(client, buffer, sizeof(buffer), 0)) > 0)
                    received.append(buffer, count);
                return received.endsWith("denied");
            },
            http_test::kWaitMs))
            << from << ": " << received.toStdString();
        EXPECT_TRUE(received.startsWith("HTTP/1.1 401")) << received.toStdString();
    };
    const QHostAddress first(QStringLiteral("127.0.0.1"));
    const QHostAddress second(QStringLiteral("127.0.0.2"));
    const auto settlesAt = [&](int open, int lingering) {
        return QTest::qWaitFor(
            [&] { return server.openSockets() == open && server.server()->lingeringCloseCount() == lingering; },
            http_test::kWaitMs);
    };

    for (int i = 0; i < 4; ++i)
        refusedClient("127.0.0.1");
    EXPECT_TRUE(settlesAt(2, 2)) << server.openSockets();
    EXPECT_EQ(server.server()->lingeringCloseCount(first), 2);

    // Another client lingers until the bound of all is reached.
    refusedClient("127.0.0.2");
    refusedClient("127.0.0.2");
    EXPECT_TRUE(settlesAt(3, 3)) << server.openSockets();
    EXPECT_EQ(server.server()->lingeringCloseCount(second), 1);

    // A lingering client that leaves gives its place back.
    ::close(clients.takeFirst());
    EXPECT_TRUE(settlesAt(2, 2)) << server.openSockets();
    refusedClient("127.0.0.2");
    EXPECT_TRUE(settlesAt(3, 3)) << server.openSockets();
    EXPECT_EQ(server.server()->lingeringCloseCount(first), 1);
    EXPECT_EQ(server.server()->lingeringCloseCount(second), 2);
    EXPECT_EQ(server.connections(), 7);

    for (const int client : clients)
        ::close(client);
    EXPECT_TRUE(settlesAt(0, 0)) << server.openSockets();
}

// A body announced over its limit is answered 413 before a byte of it is read
// (a small one is then dropped, and the connection may go on); one that turns
// out larger than its limit closes the connection. The head handler's limit
// applies below the server's.
TEST(HttpConnectionLimitsTest, BodyOverItsLimitIsRefused)
{
    PrivateTempDir temp;
    ASSERT_TRUE(temp.isValid());
    LogCapture logs;
    TestServer server([](HttpRequestContext *context) { answerHttp(context, 200, context->request()->body()); });
    server.setHeadHandler([](HttpRequestContext *context) {
        if (context->request()->path() == "/small")
            context->setMaxBodySize(10);
    });

    const struct
    {
        const char *name;
        QByteArray head;
        QByteArray connection;
    } refused[] = {
        {"over the route's limit", "POST /small HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Length: 11\r\n\r\n",
         "keep-alive"},
        {"Get body over the route's limit", "GET /small HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\nContent-Length: 11\r\n\r\n",
         "keep-alive"},
        {"over the server's limit", "PUT /any HTTP/1.1\r\nHost: h\r\nContent-Length: 209715201\r\n\r\n", "close"},
        {"Get body over the server's limit", "GET /any HTTP/1.1\r\nHost: h\r\nContent-Length: 209715201\r\n\r\n", "close"},
        {"multipart announced over the limit",
         "POST /small HTTP/1.1\r\nHost: h\r\nContent-Type: multipart/form-data; boundary=B\r\nContent-Length: 100000\r\n\r\n",
         "close"},
    };
    for (const auto &row : refused) {
        SCOPED_TRACE(row.name);
        RawClient client(server.port());
        client.send(row.head);
        RawResponse response;
        ASSERT_TRUE(client.readResponse(&response));
        EXPECT_EQ(response.status, 413);
        EXPECT_EQ(response.header("Connection"), row.connection);
        if (row.connection == "close") {
            EXPECT_TRUE(client.waitForClose());
            continue;
        }
        client.send("01234567890GET /after HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
        ASSERT_TRUE(client.readResponse(&response));
        EXPECT_EQ(response.status, 200);
        EXPECT_TRUE(client.waitForClose());
    }
    EXPECT_EQ(server.contexts().size(), 2); // "/after", twice

    RawClient fits(server.port());
    fits.send("POST /small HTTP/1.1\r\nHost: h\r\nContent-Length: 10\r\n\r\n0123456789");
    RawResponse response;
    ASSERT_TRUE(fits.readResponse(&response));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "0123456789");

    // A multipart form that does not say its size is refused from its head,
    // and neither it nor what follows it is read.
    RawClient form(server.port());
    form.send("POST /small HTTP/1.1\r\nHost: h\r\nContent-Type: multipart/form-data; boundary=B\r\n\r\n"
              "--B\r\nContent-Disposition: form-data; name=\"f\"; filename=\"f\"\r\n\r\n"
              + QByteArray(1000, 'x') + "\r\n--B--\r\nGET /after HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_TRUE(form.readResponse(&response));
    EXPECT_EQ(response.status, 411);
    EXPECT_EQ(response.header("Connection"), "close");
    QByteArray rest;
    EXPECT_TRUE(form.waitForClose(&rest));
    EXPECT_TRUE(rest.isEmpty());
    EXPECT_EQ(logs.count(kLimitsReaderError), 0);
    EXPECT_EQ(server.contexts().size(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return temp.files().isEmpty(); }, http_test::kWaitMs));
}

// A client that stops reading a large response loses its connection once no
// byte has left for the send time-out; the server does not wait for ever.
TEST(HttpConnectionLimitsTest, ClientThatStopsReadingIsClosed)
{
    LogCapture logs;
    const QByteArray big(30 * 1024 * 1024, 'r');
    TestServer server([&](HttpRequestContext *context) { context->response()->send(big); });
    HttpLimits limits = shortHttpLimits();
    limits.sendTimeoutMs = 500;
    server.server()->setLimits(limits);

    RawClient client(server.port());
    ASSERT_TRUE(client.isConnected());
    // The client takes a few bytes and then leaves the rest in the kernel.
    client.socket()->setReadBufferSize(1024);
    client.send("GET /big HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return logs.count("Closing an HTTP connection whose client stopped reading its response") == 1; },
        http_test::kWaitMs));
    EXPECT_EQ(logs.count("HttpResponseStreamWriter error occured."), 1);
}

// A client that sends request after request without waiting has at most the
// limit of them handed to the application at a time; the rest are read as
// answers go out.
TEST(HttpConnectionLimitsTest, PipelinedRequestsWaitWhileTooManyAreUnanswered)
{
    QList<QPointer<HttpRequestContext>> held;
    bool holding = true;
    TestServer server([&](HttpRequestContext *context) {
        if (holding)
            held.append(context);
        else
            answerHttp(context, 200, context->request()->path().toUtf8());
    });
    HttpLimits limits = shortHttpLimits();
    limits.maxPendingRequests = 4;
    server.server()->setLimits(limits);

    RawClient client(server.port());
    QByteArray requests;
    for (int i = 0; i < 10; ++i)
        requests += "GET /" + QByteArray::number(i) + " HTTP/1.1\r\nHost: h\r\nConnection: keep-alive\r\n\r\n";
    client.send(requests);
    ASSERT_TRUE(server.waitForRequests(4));
    EXPECT_TRUE(client.staysOpen(300));
    EXPECT_EQ(server.contexts().size(), 4);

    holding = false;
    for (const QPointer<HttpRequestContext> &context : held)
        answerHttp(context, 200, context->request()->path().toUtf8());
    for (int i = 0; i < 10; ++i) {
        RawResponse response;
        ASSERT_TRUE(client.readResponse(&response));
        EXPECT_EQ(response.body, "/" + QByteArray::number(i));
    }
    EXPECT_EQ(server.contexts().size(), 10);
}
