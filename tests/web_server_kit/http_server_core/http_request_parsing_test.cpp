/*
 * Drives the kit's request reader through a loopback TestServer and a raw socket, checking for
 * each byte sequence which of three things happens: the application receives requests, the kit
 * answers an error status and closes, or the connection stays open waiting. parseCases builds the
 * table of rows. checkCase sends one row whole or a byte per event-loop turn and checks the result
 * according to the row's outcome kind. describe turns each received request into one string, so a
 * whole list of requests compares at once. Limits are checked at their default and lowered to 64
 * bytes, and the last test drives HttpRequestStreamReader directly on a socket pair to check its
 * request head timeout.
 */
#include "web_server_kit/http_server_core/impl/http_request_stream_reader.h"

#include "http_test_server.h"
#include "log_capture.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace {

using http_test::RawClient;
using http_test::TestServer;

// The text the kit logs when its stream reader fails. Every outcome in checkCase expects it zero
// times, so a malformed request has to end in an answered status rather than a reader error.
const QString kReaderError = QStringLiteral("HttpRequestStreamReader error occurred.");

// A request as the application saw it, in one comparable line.
QString describe(const HttpRequest *request)
{
    // Headers appear in list() order with names as stored. The expected strings rely on received
    // order and case being kept, e.g. Cookie followed by cookie.
    QStringList headers;
    for (const HttpHeader &header : request->headers().list())
        headers.append(header.name() + "=[" + header.value() + "]");
    // Only the body's size and its first 32 bytes go in, so a large body still gives a short line;
    // an 11-byte body "hello world" gives body=11:hello world.
    return request->method().name() + " " + request->uri() + " {" + headers.join(", ") + "} body="
           + QString::number(request->body().size()) + ":" + QString::fromUtf8(request->body().left(32));
}

QStringList describeAll(const TestServer &server)
{
    QStringList lines;
    // Contexts are held by QPointer, so one the kit has already deleted prints as "gone" instead
    // of being dereferenced.
    for (const auto &context : server.contexts())
        lines.append(context ? describe(context->request()) : QStringLiteral("gone"));
    return lines;
}

QByteArray requestLineOfSize(qsizetype size)
{
    const QByteArray start = "GET /";
    const QByteArray end = " HTTP/1.1\r\n";
    // The line's total length, CRLF included, comes out as size: "GET /" is 5 bytes and "
    // HTTP/1.1" with its CRLF is 11, so the target gets size - 16 filler bytes. For 32768 that is
    // 32752 bytes of 'a'.
    return start + QByteArray(size - start.size() - end.size(), 'a') + end;
}

QByteArray headerLineOfSize(qsizetype size)
{
    // "X-Long: " is 8 bytes and the CRLF 2, so the whole line is size bytes with size - 10 filler
    // bytes.
    return "X-Long: " + QByteArray(size - 10, 'h') + "\r\n";
}

// A request line and a Host header: the head every HTTP/1.1 request starts with.
QByteArray head(const QByteArray &requestLine)
{
    // The head has no closing blank line, so callers append one CRLF to end it, or add more header
    // lines first.
    return requestLine + "\r\nHost: h\r\n";
}

// Answered: the kit answers the status with "Connection: close" and closes;
// the request never reaches the application.
enum class Outcome { Requests, Answered, Waits };

// One table row: the raw bytes, the expected outcome, the describe() lines expected for
// Outcome::Requests and the status expected for Outcome::Answered, which stays 0 otherwise.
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
    const QString host = QStringLiteral("Host=[h]");
    // Ten thousand lines of "a:b" plus CRLF, 5 bytes each, make a 50000-byte header block, well
    // above the 32768 bytes the default accepts in the other rows, so the row expects 431.
    QByteArray manyHeaders = head("GET / HTTP/1.1");
    for (int i = 0; i < 10000; ++i)
        manyHeaders += "a:b\r\n";
    // The limit rows pin exact edges. The Host line is 9 bytes, a 32757-byte X-Long line follows
    // and the closing CRLF adds 2, so the header block is exactly 32768 bytes and is accepted; one
    // byte more gives 431. Likewise 32767 bytes without a line end still wait while 32768 get 400,
    // and 17 leading empty lines are rejected while 2 are passed over.
    return {
        {"lower-case method and HTTP/1.0", "get /x HTTP/1.0\r\n\r\n", Outcome::Requests, {"Get /x {} body=0:"}},
        {"empty lines before the request", "\r\n\r\n" + head("GET / HTTP/1.1") + "\r\n", Outcome::Requests,
         {"Get / {" + host + "} body=0:"}},
        {"absolute-form target", head("GET https://h/api/v1/status?a=1 HTTP/1.1") + "\r\n", Outcome::Requests,
         {"Get /api/v1/status?a=1 {" + host + "} body=0:"}},
        {"absolute-form target without a path", head("GET HTTP://h:80?q HTTP/1.1") + "\r\n", Outcome::Requests,
         {"Get /?q {" + host + "} body=0:"}},
        {"asterisk for OPTIONS", head("OPTIONS * HTTP/1.1") + "\r\n", Outcome::Requests,
         {"Options * {" + host + "} body=0:"}},
        {"unknown method", head("FETCH / HTTP/1.1") + "\r\n", Outcome::Answered, {}, 501},
        {"method word with a slash", head("GE/T / HTTP/1.1") + "\r\n", Outcome::Answered, {}, 400},
        {"HTTP/2 preface", "PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n", Outcome::Answered, {}, 505},
        {"version 2.0", head("GET / HTTP/2.0") + "\r\n", Outcome::Answered, {}, 505},
        {"version in lower case", head("GET / http/1.1") + "\r\n", Outcome::Answered, {}, 400},
        {"version with two digits", head("GET / HTTP/1.10") + "\r\n", Outcome::Answered, {}, 400},
        {"no version", "GET /\r\n\r\n", Outcome::Answered, {}, 400},
        {"two spaces before the version", head("GET /  HTTP/1.1") + "\r\n", Outcome::Answered, {}, 400},
        {"tab in the request line", head("GET\t/ HTTP/1.1") + "\r\n", Outcome::Answered, {}, 400},
        {"target of another form", head("GET ftp://h/ HTTP/1.1") + "\r\n", Outcome::Answered, {}, 400},
        {"asterisk for GET", head("GET * HTTP/1.1") + "\r\n", Outcome::Answered, {}, 400},
        {"bare LF after the request line", "GET / HTTP/1.1\nHost: h\r\n\r\n", Outcome::Answered, {}, 400},
        {"too many empty lines first", QByteArray("\r\n").repeated(17) + head("GET / HTTP/1.1") + "\r\n",
         Outcome::Answered, {}, 400},
        {"request line of 32768 bytes", requestLineOfSize(32768) + "Host: h\r\n\r\n", Outcome::Requests,
         {"Get /" + QString(32768 - 16, 'a') + " {" + host + "} body=0:"}},
        {"request line of 32769 bytes", requestLineOfSize(32769) + "Host: h\r\n\r\n", Outcome::Answered, {}, 414},
        {"target without end", "GET /" + QByteArray(40000, 'a'), Outcome::Answered, {}, 414},
        {"32768 bytes without a line end", QByteArray(32768, 'G'), Outcome::Answered, {}, 400},
        {"32767 bytes without a line end", QByteArray(32767, 'G'), Outcome::Waits, {}},
        {"header line filling the block", head("GET / HTTP/1.1") + headerLineOfSize(32766 - 9) + "\r\n",
         Outcome::Requests, {"Get / {" + host + ", X-Long=[" + QString(32756 - 9, 'h') + "]} body=0:"}},
        {"header block one byte over", head("GET / HTTP/1.1") + headerLineOfSize(32767 - 9) + "\r\n",
         Outcome::Answered, {}, 431},
        {"header line over the limit", head("GET / HTTP/1.1") + headerLineOfSize(32769) + "\r\n", Outcome::Answered,
         {}, 431},
        {"ten thousand headers", manyHeaders + "\r\n", Outcome::Answered, {}, 431},
        {"header line without colon", head("GET / HTTP/1.1") + "NoColon\r\n\r\n", Outcome::Answered, {}, 400},
        {"empty header name", head("GET / HTTP/1.1") + ": v\r\n\r\n", Outcome::Answered, {}, 400},
        {"space before the colon", head("POST / HTTP/1.1") + "Content-Length : 5\r\n\r\nhello", Outcome::Answered,
         {}, 400},
        {"NUL in a header name", head("GET / HTTP/1.1") + QByteArray("X\0Y: v\r\n\r\n", 10), Outcome::Answered, {},
         400},
        {"NUL in a header value", head("GET / HTTP/1.1") + QByteArray("X: a\0b\r\n\r\n", 10), Outcome::Answered, {},
         400},
        {"bare CR in a header value", head("GET / HTTP/1.1") + "X: a\rb\r\n\r\n", Outcome::Answered, {}, 400},
        {"bare LF in the header block", head("GET / HTTP/1.1") + "\n\r\n", Outcome::Answered, {}, 400},
        {"header line ending in a bare LF", head("GET / HTTP/1.1") + "X: y\n\r\n", Outcome::Answered, {}, 400},
        {"folded header line", head("GET / HTTP/1.1") + "X: a\r\n b\r\n\r\n", Outcome::Answered, {}, 400},
        {"no Host", "GET / HTTP/1.1\r\n\r\n", Outcome::Answered, {}, 400},
        {"two Hosts", head("GET / HTTP/1.1") + "host: h\r\n\r\n", Outcome::Answered, {}, 400},
        {"two Hosts in HTTP/1.0", head("GET / HTTP/1.0") + "Host: h\r\n\r\n", Outcome::Answered, {}, 400},
        {"header values", head("GET / HTTP/1.1") + "A:b\r\nB:  b\r\nC:\t b \r\nD:\r\nE: x:y\r\nF: caf\xc3\xa9\r\n\r\n",
         Outcome::Requests, {"Get / {" + host + ", A=[b], B=[b], C=[b], D=[], E=[x:y], F=[caf\u00e9]} body=0:"}},
        {"two Cookie lines in order", head("GET / HTTP/1.1") + "Cookie: a=1\r\ncookie: b=2\r\n\r\n",
         Outcome::Requests, {"Get / {" + host + ", Cookie=[a=1], cookie=[b=2]} body=0:"}},
        {"Post without length or type", head("POST /p HTTP/1.1") + "\r\n" + head("GET /n HTTP/1.1") + "\r\n",
         Outcome::Requests, {"Post /p {" + host + "} body=0:", "Get /n {" + host + "} body=0:"}},
        {"Post with a type but no length", head("POST /p HTTP/1.1") + "Content-Type: application/json\r\n\r\n{}",
         Outcome::Answered, {}, 411},
        {"Post with a body", head("POST /p HTTP/1.1") + "Content-Length: 5\r\n\r\nhello", Outcome::Requests,
         {"Post /p {" + host + ", Content-Length=[5]} body=5:hello"}},
        {"Content-Length at the limit", head("PUT /p HTTP/1.1") + "Content-Length: 209715200\r\n\r\nabc",
         Outcome::Waits, {}},
        {"negative Content-Length", head("POST /p HTTP/1.1") + "Content-Length: -5\r\n\r\n", Outcome::Answered, {},
         400},
        {"Content-Length of -1", head("PATCH /p HTTP/1.1") + "Content-Length: -1\r\n\r\n", Outcome::Answered, {},
         400},
        {"Content-Length not a number", head("POST /p HTTP/1.1") + "Content-Length: 5x\r\n\r\nhello",
         Outcome::Answered, {}, 400},
        {"two different Content-Lengths",
         head("POST /p HTTP/1.1") + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", Outcome::Answered, {}, 400},
        {"Get passes over its Content-Length body",
         head("GET /a HTTP/1.1") + "Content-Length: 5\r\n\r\nhello" + head("GET /b HTTP/1.1") + "\r\n",
         Outcome::Requests, {"Get /a {" + host + ", Content-Length=[5]} body=5:hello", "Get /b {" + host + "} body=0:"}},
        {"Get with an empty Content-Length",
         head("GET /a HTTP/1.1") + "Content-Length:\r\n\r\n" + head("GET /b HTTP/1.1") + "\r\n", Outcome::Answered,
         {}, 400},
    };
}

// Sends the case whole or a byte per event-loop turn and checks what comes back.
void checkCase(const ParseCase &row, bool slowly, const HttpLimits &limits = HttpLimits())
{
    LogCapture logs;
    TestServer server;
    // A default HttpLimits is passed unless a test lowers a limit, so the table rows run at the
    // default limits.
    server.server()->setLimits(limits);
    RawClient client(server.port());
    ASSERT_TRUE(client.isConnected());
    if (slowly)
        client.sendSlowly(row.bytes);
    else
        client.send(row.bytes);
    switch (row.outcome) {
    case Outcome::Answered: {
        http_test::RawResponse response;
        ASSERT_TRUE(client.readResponse(&response));
        EXPECT_EQ(response.status, row.status);
        EXPECT_EQ(response.header("Connection"), "close");
        // After the error response the server must close with nothing more written, so no second
        // reply or application output follows it.
        QByteArray rest;
        EXPECT_TRUE(client.waitForClose(&rest));
        EXPECT_TRUE(rest.isEmpty());
        // No context means the malformed request never reached the application.
        EXPECT_TRUE(server.contexts().isEmpty());
        EXPECT_EQ(logs.count(kReaderError), 0);
        break;
    }
    case Outcome::Requests:
        EXPECT_TRUE(server.waitForRequests(int(row.requests.size())));
        // Staying open for 50 ms shows that accepted requests do not cause a close.
        EXPECT_TRUE(client.staysOpen(50));
        EXPECT_EQ(describeAll(server), row.requests);
        EXPECT_EQ(logs.count(kReaderError), 0);
        break;
    case Outcome::Waits:
        // Waits rows stop mid-request. 200 ms with the connection open and no request shows the
        // kit keeps waiting for bytes rather than answering.
        EXPECT_TRUE(client.staysOpen(200));
        EXPECT_TRUE(server.contexts().isEmpty());
        EXPECT_EQ(logs.count(kReaderError), 0);
        break;
    }
}

} // namespace

TEST(HttpRequestParsingTest, CasesOverARawSocket)
{
    for (const ParseCase &row : parseCases()) {
        // All rows share one test, so the trace puts the row's name in any failure message.
        SCOPED_TRACE(row.name);
        checkCase(row, false);
    }
}

// The same cases a byte at a time, those short enough to send so.
TEST(HttpRequestParsingTest, CasesSentAByteAtATime)
{
    for (const ParseCase &row : parseCases()) {
        // sendSlowly waits at least 1 ms per byte, so a 32 KB row would take over half a minute;
        // the cutoff keeps only the short rows.
        if (row.bytes.size() > 512)
            continue;
        SCOPED_TRACE(row.name);
        checkCase(row, true);
    }
}

// A lowered line limit holds for the request line, each header line and the
// header block as it does at its default.
TEST(HttpRequestParsingTest, LoweredLineLimit)
{
    HttpLimits limits;
    limits.maxLineSize = 64;
    const QString host = QStringLiteral("Host=[h]");
    const QList<ParseCase> cases = {
        {"request line of 64 bytes", requestLineOfSize(64) + "Host: h\r\n\r\n", Outcome::Requests,
         {"Get /" + QString(64 - 16, 'a') + " {" + host + "} body=0:"}},
        {"request line of 65 bytes", requestLineOfSize(65) + "Host: h\r\n\r\n", Outcome::Answered, {}, 414},
        {"64 bytes without a line end", QByteArray(64, 'G'), Outcome::Answered, {}, 400},
        {"header line filling the block", head("GET / HTTP/1.1") + headerLineOfSize(62 - 9) + "\r\n",
         Outcome::Requests, {"Get / {" + host + ", X-Long=[" + QString(52 - 9, 'h') + "]} body=0:"}},
        {"header block one byte over", head("GET / HTTP/1.1") + headerLineOfSize(63 - 9) + "\r\n",
         Outcome::Answered, {}, 431},
        {"header line over the limit", head("GET / HTTP/1.1") + headerLineOfSize(65) + "\r\n", Outcome::Answered,
         {}, 431},
    };
    for (const ParseCase &row : cases) {
        SCOPED_TRACE(row.name);
        checkCase(row, false, limits);
        // Every lowered-limit row is short, so each also runs byte by byte.
        checkCase(row, true, limits);
    }
}

TEST(HttpRequestParsingTest, HowTheBytesArriveChangesNothing)
{
    // Three requests back to back, the middle one with an 11-byte body, so only its Content-Length
    // tells where the third one begins.
    const QByteArray stream = "GET /one?x=1 HTTP/1.1\r\nHost: h\r\n\r\n"
                              "POST /two HTTP/1.1\r\nHost: h\r\nContent-Length: 11\r\nContent-Type: text/plain\r\n\r\n"
                              "hello world"
                              "DELETE /three HTTP/1.1\r\nHost: h\r\nCookie: a=b\r\n\r\n";
    const QStringList expected = {"Get /one?x=1 {Host=[h]} body=0:",
                                  "Post /two {Host=[h], Content-Length=[11], Content-Type=[text/plain]} body=11:hello world",
                                  "Delete /three {Host=[h], Cookie=[a=b]} body=0:"};

    TestServer whole;
    RawClient wholeClient(whole.port());
    wholeClient.send(stream);
    ASSERT_TRUE(whole.waitForRequests(3));
    EXPECT_EQ(describeAll(whole), expected);

    // A second server and client, so the byte-at-a-time run starts on a fresh connection with its
    // own context list.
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
    // The context is appended before the handler runs. The first call therefore sees 1 if the
    // second request has not been delivered yet on that turn, and 2 if it has.
    server.setHandler([&](HttpRequestContext *) {
        if (seenAtFirst < 0)
            seenAtFirst = int(server.contexts().size());
    });
    // Both requests go out in a single write.
    client.send("GET /1 HTTP/1.1\r\nHost: h\r\n\r\nGET /2 HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(seenAtFirst, 1);
    EXPECT_EQ(describeAll(server), (QStringList{"Get /1 {Host=[h]} body=0:", "Get /2 {Host=[h]} body=0:"}));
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
        // Port 0 lets the system choose a free port, which serverPort then gives to the client.
        if (!listener.listen(QHostAddress::LocalHost, 0))
            return false;
        client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
        if (!listener.waitForNewConnection(http_test::kWaitMs))
            return false;
        // From here the unique_ptr deletes the accepted socket when the pair is destroyed.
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
    // The reader works on the server side of the pair directly, so no HttpServer takes part.
    HttpRequestStreamReader reader(head.server.get(), nullptr);
    // 300 ms, so each 600 ms pause below is twice the limit.
    reader.setRequestHeadTimeout(300);
    QSignalSpy requests(&reader, &HttpRequestStreamReader::httpRequestReady);
    QSignalSpy errors(&reader, &HttpRequestStreamReader::error);

    head.client.write("GET / HTTP/1.1\r\nHost: h\r\n\r\n");
    ASSERT_TRUE(requests.wait(http_test::kWaitMs));
    // The test deletes the emitted HttpRequest itself.
    delete requests.takeFirst().at(0).value<HttpRequest *>();
    // Idle for twice the timeout after a complete request; no error shows the time limit does not
    // run between requests.
    QTest::qWait(600);
    EXPECT_EQ(errors.count(), 0);

    // A head with no closing blank line starts the limit, and an error has to come with no
    // request.
    head.client.write("GET /slow HTTP/1.1\r\nHost: h\r\n");
    EXPECT_TRUE(errors.wait(http_test::kWaitMs));
    EXPECT_EQ(requests.count(), 0);

    SocketPair body;
    ASSERT_TRUE(body.connect());
    HttpRequestStreamReader bodyReader(body.server.get(), nullptr);
    bodyReader.setRequestHeadTimeout(300);
    QSignalSpy bodyRequests(&bodyReader, &HttpRequestStreamReader::httpRequestReady);
    QSignalSpy bodyErrors(&bodyReader, &HttpRequestStreamReader::error);
    // A complete head and 2 of its 4 body bytes. The head is done, so the 600 ms pause within the
    // body must not raise an error.
    body.client.write("POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 4\r\n\r\nab");
    QTest::qWait(600);
    EXPECT_EQ(bodyErrors.count(), 0);
    body.client.write("cd");
    ASSERT_TRUE(bodyRequests.wait(http_test::kWaitMs));
    // The unique_ptr deletes the emitted request when the test ends.
    std::unique_ptr<HttpRequest> request(bodyRequests.takeFirst().at(0).value<HttpRequest *>());
    EXPECT_EQ(request->body(), "abcd");
}
