#include "web_server_kit/http_server_core/impl/http_request_stream_reader.h"

#include "http_test_server.h"
#include "log_capture.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

using http_test::RawClient;
using http_test::TestServer;

const QString kReaderError = QStringLiteral("HttpRequestStreamReader error occurred.");

// A request as the application saw it, in one comparable line.
QString describe(const HttpRequest *request)
{
    QStringList headers;
    for (const HttpHeader &header : request->headers().list())
        headers.append(header.name() + "=[" + header.value() + "]");
    return request->method().name() + " " + request->uri() + " {" + headers.join(", ") + "} body="
           + QString::number(request->body().size()) + ":" + QString::fromUtf8(request->body().left(32));
}

QStringList describeAll(const TestServer &server)
{
    QStringList lines;
    for (const auto &context : server.contexts())
        lines.append(context ? describe(context->request()) : QStringLiteral("gone"));
    return lines;
}

QByteArray requestLineOfSize(qsizetype size)
{
    const QByteArray start = "GET /";
    const QByteArray end = " HTTP/1.1\r\n";
    return start + QByteArray(size - start.size() - end.size(), 'a') + end;
}

QByteArray headerLineOfSize(qsizetype size)
{
    return "X-Long: " + QByteArray(size - 10, 'h') + "\r\n";
}

// Refused: closed without an answer. Answered: the kit answers the status
// with "Connection: close" and closes; the request never reaches the application.
enum class Outcome { Requests, Refused, Answered, Waits };

struct ParseCase
{
    const char *name;
    QByteArray bytes;
    Outcome outcome;
    QStringList requests;
    int status = 0;
};

QList<ParseCase> parseCases()
{
    return {
        {"lower-case method and HTTP/1.0", "get /x HTTP/1.0\r\n\r\n", Outcome::Requests, {"Get /x {} body=0:"}},
        {"unknown method", "FETCH / HTTP/1.1\r\n\r\n", Outcome::Refused, {}},
        {"two spaces before the version", "GET /  HTTP/1.1\r\n\r\n", Outcome::Refused, {}},
        {"empty line before the request", "\r\nGET / HTTP/1.1\r\n\r\n", Outcome::Refused, {}},
        {"request line of 32768 bytes", requestLineOfSize(32768) + "\r\n", Outcome::Requests,
         {"Get /" + QString(32768 - 16, 'a') + " {} body=0:"}},
        {"request line of 32769 bytes", requestLineOfSize(32769) + "\r\n", Outcome::Refused, {}},
        {"32768 bytes without a line end", QByteArray(32768, 'G'), Outcome::Refused, {}},
        {"32767 bytes without a line end", QByteArray(32767, 'G'), Outcome::Waits, {}},
        {"header line filling the block", "GET / HTTP/1.1\r\n" + headerLineOfSize(32766) + "\r\n", Outcome::Requests,
         {"Get / {X-Long=[" + QString(32756, 'h') + "]} body=0:"}},
        {"header block one byte over", "GET / HTTP/1.1\r\n" + headerLineOfSize(32767) + "\r\n", Outcome::Refused, {}},
        {"header line over the limit", "GET / HTTP/1.1\r\n" + headerLineOfSize(32769) + "\r\n", Outcome::Refused, {}},
        {"header lines over the block limit",
         "GET / HTTP/1.1\r\n" + headerLineOfSize(16000) + headerLineOfSize(16000) + headerLineOfSize(1000) + "\r\n",
         Outcome::Refused, {}},
        {"header line without colon", "GET / HTTP/1.1\r\nNoColon\r\n\r\n", Outcome::Refused, {}},
        {"bare line feed in the header block", "GET / HTTP/1.1\r\n\n\r\n", Outcome::Refused, {}},
        {"header values", "GET / HTTP/1.1\r\nA:b\r\nB:  b\r\nC:\t b \r\nD:\r\nE: x:y\r\nf : v\r\n\r\n",
         Outcome::Requests, {"Get / {A=[b], B=[b], C=[b ], D=[], E=[x:y], f =[v]} body=0:"}},
        {"two Cookie lines in order", "GET / HTTP/1.1\r\nCookie: a=1\r\ncookie: b=2\r\n\r\n", Outcome::Requests,
         {"Get / {Cookie=[a=1], cookie=[b=2]} body=0:"}},
        {"Post without length or type", "POST /p HTTP/1.1\r\n\r\nGET /n HTTP/1.1\r\n\r\n", Outcome::Requests,
         {"Post /p {} body=0:", "Get /n {} body=0:"}},
        {"Post with a type but no length", "POST /p HTTP/1.1\r\nContent-Type: application/json\r\n\r\n{}",
         Outcome::Answered, {}, 411},
        {"Post with a body", "POST /p HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", Outcome::Requests,
         {"Post /p {Content-Length=[5]} body=5:hello"}},
        {"Content-Length at the limit", "PUT /p HTTP/1.1\r\nContent-Length: 209715200\r\n\r\nabc", Outcome::Waits,
         {}},
        {"negative Content-Length", "POST /p HTTP/1.1\r\nContent-Length: -5\r\n\r\n", Outcome::Answered, {}, 400},
        {"Content-Length of -1", "PATCH /p HTTP/1.1\r\nContent-Length: -1\r\n\r\n", Outcome::Answered, {}, 400},
        {"Content-Length not a number", "POST /p HTTP/1.1\r\nContent-Length: 5x\r\n\r\nhello", Outcome::Answered,
         {}, 400},
        {"two different Content-Lengths", "POST /p HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
         Outcome::Answered, {}, 400},
        {"Get passes over its Content-Length body",
         "GET /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nhelloGET /b HTTP/1.1\r\n\r\n", Outcome::Requests,
         {"Get /a {Content-Length=[5]} body=5:hello", "Get /b {} body=0:"}},
        {"Get with an empty Content-Length", "GET /a HTTP/1.1\r\nContent-Length:\r\n\r\nGET /b HTTP/1.1\r\n\r\n",
         Outcome::Answered, {}, 400},
    };
}

} // namespace

TEST(HttpRequestParsingTest, CasesOverARawSocket)
{
    for (const ParseCase &row : parseCases()) {
        SCOPED_TRACE(row.name);
        LogCapture logs;
        TestServer server;
        RawClient client(server.port());
        ASSERT_TRUE(client.isConnected());
        client.send(row.bytes);
        switch (row.outcome) {
        case Outcome::Refused: {
            QByteArray received;
            EXPECT_TRUE(client.waitForClose(&received));
            EXPECT_TRUE(received.isEmpty());
            EXPECT_TRUE(server.contexts().isEmpty());
            EXPECT_EQ(logs.count(kReaderError), 1);
            break;
        }
        case Outcome::Answered: {
            http_test::RawResponse response;
            ASSERT_TRUE(client.readResponse(&response));
            EXPECT_EQ(response.status, row.status);
            EXPECT_EQ(response.header("Connection"), "close");
            QByteArray rest;
            EXPECT_TRUE(client.waitForClose(&rest));
            EXPECT_TRUE(rest.isEmpty());
            EXPECT_TRUE(server.contexts().isEmpty());
            EXPECT_EQ(logs.count(kReaderError), 0);
            break;
        }
        case Outcome::Requests:
            EXPECT_TRUE(server.waitForRequests(int(row.requests.size())));
            EXPECT_TRUE(client.staysOpen(50));
            EXPECT_EQ(describeAll(server), row.requests);
            EXPECT_EQ(logs.count(kReaderError), 0);
            break;
        case Outcome::Waits:
            EXPECT_TRUE(client.staysOpen(200));
            EXPECT_TRUE(server.contexts().isEmpty());
            EXPECT_EQ(logs.count(kReaderError), 0);
            break;
        }
    }
}

TEST(HttpRequestParsingTest, HowTheBytesArriveChangesNothing)
{
    const QByteArray stream = "GET /one?x=1 HTTP/1.1\r\nHost: h\r\n\r\n"
                              "POST /two HTTP/1.1\r\nContent-Length: 11\r\nContent-Type: text/plain\r\n\r\nhello world"
                              "DELETE /three HTTP/1.1\r\nCookie: a=b\r\n\r\n";
    const QStringList expected = {"Get /one?x=1 {Host=[h]} body=0:",
                                  "Post /two {Content-Length=[11], Content-Type=[text/plain]} body=11:hello world",
                                  "Delete /three {Cookie=[a=b]} body=0:"};

    TestServer whole;
    RawClient wholeClient(whole.port());
    wholeClient.send(stream);
    ASSERT_TRUE(whole.waitForRequests(3));
    EXPECT_EQ(describeAll(whole), expected);

    TestServer slow;
    RawClient slowClient(slow.port());
    slowClient.sendSlowly(stream);
    ASSERT_TRUE(slow.waitForRequests(3));
    EXPECT_EQ(describeAll(slow), expected);
}

TEST(HttpRequestParsingTest, TwoRequestsInOneSegmentAreHandedOnOneTurnApart)
{
    TestServer server;
    RawClient client(server.port());
    int seenAtFirst = -1;
    server.setHandler([&](HttpRequestContext *) {
        if (seenAtFirst < 0)
            seenAtFirst = int(server.contexts().size());
    });
    client.send("GET /1 HTTP/1.1\r\n\r\nGET /2 HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(seenAtFirst, 1);
    EXPECT_EQ(describeAll(server), (QStringList{"Get /1 {} body=0:", "Get /2 {} body=0:"}));
}

namespace {

// A connected pair of loopback sockets: the client and the server's side.
struct SocketPair
{
    QTcpServer listener;
    QTcpSocket client;
    std::unique_ptr<QTcpSocket> server;

    bool connect()
    {
        if (!listener.listen(QHostAddress::LocalHost, 0))
            return false;
        client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
        if (!listener.waitForNewConnection(http_test::kWaitMs))
            return false;
        server.reset(listener.nextPendingConnection());
        return client.waitForConnected(http_test::kWaitMs);
    }
};

} // namespace

// The request head has a time limit from its first byte; an idle connection
// between requests and a slow body have none.
TEST(HttpRequestParsingTest, IncompleteRequestHeadTimesOut)
{
    using http_server_core_impl::HttpRequestStreamReader;
    SocketPair head;
    ASSERT_TRUE(head.connect());
    HttpRequestStreamReader reader(head.server.get(), nullptr);
    reader.setRequestHeadTimeout(300);
    QSignalSpy requests(&reader, &HttpRequestStreamReader::httpRequestReady);
    QSignalSpy errors(&reader, &HttpRequestStreamReader::error);

    head.client.write("GET / HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(requests.wait(http_test::kWaitMs));
    delete requests.takeFirst().at(0).value<HttpRequest *>();
    QTest::qWait(600);
    EXPECT_EQ(errors.count(), 0);

    head.client.write("GET /slow HTTP/1.1\r\nHost: h\r\n");
    EXPECT_TRUE(errors.wait(http_test::kWaitMs));
    EXPECT_EQ(requests.count(), 0);

    SocketPair body;
    ASSERT_TRUE(body.connect());
    HttpRequestStreamReader bodyReader(body.server.get(), nullptr);
    bodyReader.setRequestHeadTimeout(300);
    QSignalSpy bodyRequests(&bodyReader, &HttpRequestStreamReader::httpRequestReady);
    QSignalSpy bodyErrors(&bodyReader, &HttpRequestStreamReader::error);
    body.client.write("POST / HTTP/1.1\r\nContent-Length: 4\r\n\r\nab");
    QTest::qWait(600);
    EXPECT_EQ(bodyErrors.count(), 0);
    body.client.write("cd");
    ASSERT_TRUE(bodyRequests.wait(http_test::kWaitMs));
    std::unique_ptr<HttpRequest> request(bodyRequests.takeFirst().at(0).value<HttpRequest *>());
    EXPECT_EQ(request->body(), "abcd");
}
