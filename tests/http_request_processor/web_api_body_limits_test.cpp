// What the web API decides from a request's head alone: who the caller is and
// whether the announced body fits its route. Raw HTTPS clients send only the
// head and must have their answer before they send a byte of the body.

#include "web_test_support.h"

#include "http_request_processor/impl/http_request_processor_impl.h"
#include "http_request_processor/impl/web_api_body_limits.h"

namespace {

namespace body_limits = http_request_processor_impl::web_api_body_limits;

// One reply read off a raw connection.
struct RawWebReply
{
    // Parsed from the status line: "HTTP/1.1 " is 9 characters, so the code sits at offsets 9 to
    // 11.
    int statusCode = 0;
    // Status line and headers, including the CRLF that ends the last header but not the blank
    // line.
    QByteArray head;
    // The body parsed as JSON; it stays empty when the body is not a JSON object.
    QJsonObject json;

    // The surrounding CRLFs make this match whole header lines only. It works on the last header
    // because head keeps that header's CRLF.
    bool hasHeader(const QByteArray &line) const { return head.contains("\r\n" + line + "\r\n"); }
};

class WebApiBodyLimitsTest : public web_test::WebFixture
{
protected:
    void SetUp() override
    {
        web_test::WebFixture::SetUp();
        // alice (id 21) is the only account; basicAlice supplies her credentials to the routes
        // that need them.
        createUser(21, QStringLiteral("alice"), QStringLiteral("alice-pw"));
    }

    // A complete header line with its CRLF, so rows can splice it into a request head or leave it
    // out as an empty credential.
    static QByteArray basicAlice() { return "Authorization: Basic " + QByteArray("alice:alice-pw").toBase64() + "\r\n"; }

    // Sends the head only and reads the one reply it gets.
    RawWebReply replyToHead(QSslSocket *socket, const QByteArray &head)
    {
        // Written once: the caller may pass the head alone or the head with its body, and this
        // function never sends more.
        socket->write(head);
        QByteArray received;
        RawWebReply reply;
        // Each poll appends what has arrived and declares the reply complete only when the head
        // has ended and the full Content-Length body has arrived.
        const bool complete = QTest::qWaitFor(
            [&] {
                received += socket->readAll();
                const qsizetype headEnd = received.indexOf("\r\n\r\n");
                if (headEnd < 0) {
                    return false;
                }
                // headEnd + 2 keeps the last header's CRLF, which hasHeader relies on.
                reply.head = received.left(headEnd + 2);
                const QRegularExpressionMatch length =
                    QRegularExpression(QStringLiteral("\r\nContent-Length: (\\d+)\r\n")).match(QString::fromLatin1(reply.head));
                // Example: a blank line at offset 100 and Content-Length 50 need at least 100 + 4
                // + 50 = 154 bytes. A reply without Content-Length is never complete and fails
                // after 10 s.
                return length.hasMatch() && received.size() >= headEnd + 4 + length.captured(1).toLongLong();
            },
            10000);
        EXPECT_TRUE(complete) << received.toStdString();
        reply.statusCode = received.mid(9, 3).toInt();
        // The body starts after the four bytes of the blank line.
        reply.json = QJsonDocument::fromJson(received.mid(received.indexOf("\r\n\r\n") + 4)).object();
        return reply;
    }

    static bool waitForClose(QSslSocket *socket)
    {
        // The connection counts as closed once the client socket reaches UnconnectedState within
        // 10 s.
        return QTest::qWaitFor([socket] { return socket->state() == QAbstractSocket::UnconnectedState; }, 10000);
    }
};

// A request that fails authentication is answered from its head with the
// usual JSON error, and the connection closes since its body was never read.
TEST_F(WebApiBodyLimitsTest, UnauthenticatedRequestIsAnsweredBeforeItsBody)
{
    // Each row announces a 200000000-byte body that is never sent, so an answer can only come from
    // the head.
    const struct
    {
        const char *name;
        QByteArray credentials;
        int status;
        QString errorText;
    } rows[] = {
        {"no credentials", "", 400,
         QStringLiteral("The Authorization HTTP-header or KestroUserSessionId cookie expected")},
        {"wrong password", "Authorization: Basic " + QByteArray("alice:nope").toBase64() + "\r\n", 401,
         QStringLiteral("Invalid password")},
        {"unknown session", "Authorization: Bearer " + QByteArray(64, 'a') + "\r\n", 401,
         QStringLiteral("Wrong Bearer, please renew Web API Access Token")},
        {"unknown session cookie", "Cookie: KestroUserSessionId=" + QByteArray(64, 'b') + "\r\n", 401,
         QStringLiteral("Wrong Bearer, please renew Web API Access Token")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QSslSocket *socket = connectTlsClient();
        // The client asks for keep-alive, yet the reply must say Connection: close because the
        // body is left unread.
        const RawWebReply reply = replyToHead(socket, "POST /api/v1/rooms/1/messages HTTP/1.1\r\nHost: x\r\n"
                                                      "Connection: keep-alive\r\n"
                                                          + row.credentials
                                                          + "Content-Type: application/json\r\n"
                                                            "Content-Length: 200000000\r\n\r\n");
        EXPECT_EQ(reply.statusCode, row.status) << reply.head.toStdString();
        EXPECT_EQ(reply.json, (QJsonObject{{QStringLiteral("httpStatusCode"), row.status},
                                           {QStringLiteral("errorText"), row.errorText}}));
        EXPECT_TRUE(reply.hasHeader("Connection: close")) << reply.head.toStdString();
        EXPECT_TRUE(reply.hasHeader("Content-Type: application/json"));
        EXPECT_TRUE(reply.hasHeader("Cache-Control: private, max-age=0, s-maxage=0, no-cache, no-store"));
        // Writing after the refusal does not keep the connection open.
        socket->write(QByteArray(100000, '{'));
        EXPECT_TRUE(waitForClose(socket));
    }
}

// A body announced larger than its route accepts is refused with 413 from its
// Content-Length; one at the limit is read.
TEST_F(WebApiBodyLimitsTest, BodyOverItsRouteLimitIsRefusedFromItsLength)
{
    // The limit in the text is the route's own, filled in per row.
    const QString tooLarge = QStringLiteral("The request body is larger than the %1 bytes this request accepts");
    // Every row announces limit + 1 bytes. A route with no body, a GET and a path that matches no
    // route all share kNoBody.
    const struct
    {
        const char *name;
        QByteArray requestLine;
        QByteArray credentials;
        qint64 limit;
        QByteArray contentType;
    } rows[] = {
        {"login", "POST /api/v1/login", "", body_limits::kLogin, "application/json"},
        {"text message", "POST /api/v1/rooms/1/messages", basicAlice(), body_limits::kJsonText, "application/json"},
        {"comment", "POST /api/v1/messages/1/comments", basicAlice(), body_limits::kJsonText, "application/json"},
        {"route without a body", "POST /api/v1/logout", basicAlice(), body_limits::kNoBody, "application/json"},
        {"Get route", "GET /api/v1/rooms", basicAlice(), body_limits::kNoBody, "application/json"},
        {"unknown path", "PUT /api/v1/nothing", basicAlice(), body_limits::kNoBody, "application/json"},
        {"share", "POST /api/v1/share-files?roomId=1", basicAlice(), body_limits::kShareFiles,
         "multipart/form-data; boundary=B"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QSslSocket *socket = connectTlsClient();
        const RawWebReply reply = replyToHead(socket, row.requestLine + " HTTP/1.1\r\nHost: x\r\n" + row.credentials
                                                          + "Content-Type: " + row.contentType + "\r\n"
                                                          + "Content-Length: " + QByteArray::number(row.limit + 1)
                                                          + "\r\n\r\n");
        // 413 is answered from the head alone, and the connection closes since the body is never
        // read.
        EXPECT_EQ(reply.statusCode, 413) << reply.head.toStdString();
        EXPECT_EQ(reply.json, (QJsonObject{{QStringLiteral("httpStatusCode"), 413},
                                           {QStringLiteral("errorText"), tooLarge.arg(row.limit)}}));
        EXPECT_TRUE(waitForClose(socket));
    }

    // A login body at its limit is read and answered as before.
    QByteArray login = R"({"userName": "alice", "password": "alice-pw"})";
    // Trailing spaces are valid JSON whitespace, so the padded login is exactly kLogin bytes long
    // and still parses.
    login += QByteArray(body_limits::kLogin - login.size(), ' ');
    QSslSocket *socket = connectTlsClient();
    // The head goes out first and replyToHead then sends only the body, so the body limit is
    // tested on its own.
    socket->write("POST /api/v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: " + QByteArray::number(login.size())
                  + "\r\n\r\n");
    const RawWebReply reply = replyToHead(socket, login);
    EXPECT_EQ(reply.statusCode, 200) << reply.head.toStdString();
    EXPECT_TRUE(reply.json.contains(QStringLiteral("userSessionId")));
}

// A JSON body within its size but with far more values or structure than its
// route needs is refused before it is parsed; a long text is one value.
TEST_F(WebApiBodyLimitsTest, JsonBodyOfManyValuesIsRefusedBeforeItIsParsed)
{
    // One text covers both shape limits, so the rows below need not say which of the two was
    // passed.
    const QString outOfShape = QStringLiteral("The request body holds more than the %1 JSON values or %2 bytes "
                                              "outside JSON strings this request accepts")
                                   .arg(body_limits::kJsonValues)
                                   .arg(body_limits::kJsonBytesOutsideStrings);
    // 5000 extra members, each followed by a comma, ahead of the members the routes actually read.
    QByteArray wide = "{";
    for (int i = 0; i < 5000; ++i) {
        wide += "\"k" + QByteArray::number(i) + "\":1,";
    }
    wide += R"("userName": "alice", "password": "alice-pw", "content": "x"})";
    // An array of 2001 numbers inside an otherwise small message.
    const QByteArray array = R"({"content": "x", "a": [)" + QByteArray("0,").repeated(2000) + "0]}";
    // kJsonBytesOutsideStrings spaces alone reach the limit, and the braces, colons and commas
    // push the count past it.
    const QByteArray blank = R"({"userName": "alice", "password": "alice-pw", "content": "x")"
        + QByteArray(body_limits::kJsonBytesOutsideStrings, ' ') + "}";
    // 1 MiB of text is a single string value with no bytes outside strings, so it passes both
    // shape limits.
    const QByteArray longText = R"({"content": ")" + QByteArray(1024 * 1024, 'a') + R"("})";
    const struct
    {
        const char *name;
        QByteArray requestLine;
        QByteArray credentials;
        QByteArray body;
        int status;
    } rows[] = {
        {"login of many members", "POST /api/v1/login", "", wide, 413},
        // A login that large is refused by its size before its shape counts.
        {"message of much blank space", "POST /api/v1/rooms/1/messages", basicAlice(), blank, 413},
        {"message of many members", "POST /api/v1/rooms/1/messages", basicAlice(), wide, 413},
        {"message with a long array", "POST /api/v1/rooms/1/messages", basicAlice(), array, 413},
        {"comment of many members", "POST /api/v1/messages/1/comments", basicAlice(), wide, 413},
        // Read and parsed: the room does not exist.
        {"message of a long text", "POST /api/v1/rooms/1/messages", basicAlice(), longText, 404},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QSslSocket *socket = connectTlsClient();
        const RawWebReply reply = replyToHead(socket,
                                              row.requestLine + " HTTP/1.1\r\nHost: x\r\n" + row.credentials
                                                  + "Content-Type: application/json\r\nContent-Length: "
                                                  + QByteArray::number(row.body.size()) + "\r\n\r\n" + row.body);
        EXPECT_EQ(reply.statusCode, row.status) << reply.head.toStdString();
        // Only the 413 rows have their text checked; the 404 row shows the body was parsed and
        // routed.
        if (row.status == 413) {
            EXPECT_EQ(
                reply.json,
                (QJsonObject{{QStringLiteral("httpStatusCode"), 413}, {QStringLiteral("errorText"), outOfShape}}));
        }
    }

    // A login of a few members more than it reads still logs in.
    QSslSocket *socket = connectTlsClient();
    // A nested object and a one-element array are a few values more than login reads, but they
    // stay within the limits.
    const QByteArray login = R"({"userName": "alice", "password": "alice-pw", "client": {"tab": 3, "tags": ["a"]}})";
    const RawWebReply reply = replyToHead(socket,
                                          "POST /api/v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: "
                                              + QByteArray::number(login.size()) + "\r\n\r\n" + login);
    EXPECT_EQ(reply.statusCode, 200) << reply.head.toStdString();
}

// A static page takes no body either; a small stray one is read and dropped.
TEST_F(WebApiBodyLimitsTest, PagesRefuseLargeBodies)
{
    // The limit for a page is kNoBody, the same as for API routes that take no body.
    QSslSocket *large = connectTlsClient();
    RawWebReply reply = replyToHead(large, "POST /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: "
                                               + QByteArray::number(body_limits::kNoBody + 1) + "\r\n\r\n");
    EXPECT_EQ(reply.statusCode, 413);
    EXPECT_TRUE(reply.hasHeader("Cache-Control: private, max-age=0, s-maxage=0, no-cache, no-store"));
    EXPECT_TRUE(waitForClose(large));

    QSslSocket *small = connectTlsClient();
    // A 3-byte body within kNoBody is read and dropped, and the page is served as usual.
    reply = replyToHead(small, "POST /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc");
    EXPECT_EQ(reply.statusCode, 200);
}

// A refusal that leaves the body unread ends the TLS stream with close_notify
// before the server stops sending, so the client sees its answer end cleanly,
// not a connection cut short.
TEST_F(WebApiBodyLimitsTest, RefusalEndsTheTlsStreamCleanly)
{
    // openssl s_client exits when the connection ends and reports on stderr a TLS stream cut
    // without close_notify as "unexpected eof".
    QProcess client;
    client.start(QStringLiteral("openssl"),
                 {QStringLiteral("s_client"), QStringLiteral("-quiet"), QStringLiteral("-connect"),
                  QStringLiteral("127.0.0.1:%1").arg(port())});
    ASSERT_TRUE(client.waitForStarted(30000));
    // A body sent with neither Content-Length nor Transfer-Encoding is refused with 411 from the
    // head.
    client.write("POST /api/v1/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n\r\n{}");
    // The process ends only after the server has closed the connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 30000));
    const QByteArray answer = client.readAllStandardOutput();
    const QByteArray trace = client.readAllStandardError();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 411 ")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("\r\nConnection: close\r\n")) << answer.toStdString();
    EXPECT_FALSE(trace.contains("unexpected eof")) << trace.toStdString();
}

// A body that turns out unreadable as it
// arrives is answered with the reason, as JSON, and the connection closes.
TEST_F(WebApiBodyLimitsTest, BodyThatCannotBeReadIsAnsweredWithItsReason)
{
    // One shared text for bodies that cannot be decoded, whatever the route.
    const QString malformed = http_request_processor_impl::HttpRequestProcessorImpl::kMalformedBodyText;
    const struct
    {
        const char *name;
        QByteArray request;
        int status;
        QString errorText;
    } rows[] = {
        {"chunk larger than the route takes",
         "POST /api/v1/logout HTTP/1.1\r\nHost: x\r\n" + basicAlice() + "Transfer-Encoding: chunked\r\n\r\n"
             + QByteArray::number(body_limits::kNoBody + 1, 16) + "\r\n",
         413,
         QStringLiteral("The request body is larger than the %1 bytes this request accepts").arg(body_limits::kNoBody)},
        {"chunk size that is no number",
         "POST /api/v1/rooms/1/messages HTTP/1.1\r\nHost: x\r\n" + basicAlice()
             + "Transfer-Encoding: chunked\r\n\r\nzz\r\n",
         400, malformed},
        {"form without parts",
         "POST /api/v1/share-files?roomId=1 HTTP/1.1\r\nHost: x\r\n" + basicAlice()
             + "Content-Type: multipart/form-data; boundary=B\r\nContent-Length: 7\r\n\r\n--B--\r\n",
         400, malformed},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QSslSocket *socket = connectTlsClient();
        const RawWebReply reply = replyToHead(socket, row.request);
        EXPECT_EQ(reply.statusCode, row.status) << reply.head.toStdString();
        EXPECT_EQ(reply.json,
                  (QJsonObject{{QStringLiteral("httpStatusCode"), row.status},
                               {QStringLiteral("errorText"), row.errorText}}));
        EXPECT_TRUE(reply.hasHeader("Connection: close")) << reply.head.toStdString();
        EXPECT_TRUE(waitForClose(socket));
    }
}

} // namespace
