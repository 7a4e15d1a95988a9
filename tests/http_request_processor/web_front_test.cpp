// The web front over real HTTPS connections with curl: common headers, the
// CORS preflight, the built-in pages and a web root directory, and the paths
// that must not leave the web root.

#include "web_test_support.h"

#include "web_server_kit/http_server_core/http_server.h"

#include "qstring_printer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {

using web_test::CurlReply;

// Adds two helpers to the fixture. The tests take curl, createWebFront, connectTlsClient and
// m_webFront from the fixture, and createWebFront is called with a directory to serve that web
// root, or with an empty string to go back to the built-in pages.
class WebFrontTest : public web_test::WebFixture
{
protected:
    // Checks the headers that every reply must carry, whatever its method or status, 404 and
    // OPTIONS included. It is static, so each loop below can call it per reply.
    static void expectCommonHeaders(const CurlReply &reply)
    {
        EXPECT_EQ(reply.header(QStringLiteral("Access-Control-Allow-Headers")),
                  QStringLiteral("Authorization, Origin, X-Requested-With, Content-Type, Accept, X-Filter"));
        EXPECT_EQ(reply.header(QStringLiteral("Access-Control-Allow-Methods")),
                  QStringLiteral("HEAD, GET, OPTIONS, POST, PUT, DELETE"));
        EXPECT_EQ(reply.header(QStringLiteral("Cache-Control")),
                  QStringLiteral("private, max-age=0, s-maxage=0, no-cache, no-store"));
        // The allowed headers and methods are sent, but no reply may grant an origin.
        EXPECT_FALSE(reply.hasHeader(QStringLiteral("Access-Control-Allow-Origin")));
    }

    // An ASSERT inside a void helper returns only from this helper, so the calling test goes on.
    // The QFile closes when it leaves scope, so the data is on disk before createWebFront reads
    // the root.
    static void writeFile(const QString &path, const QByteArray &data)
    {
        QFile file(path);
        // The path is streamed so that a failed open names the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(data);
    }
};

// Three kinds of path get the same answer: an API route, a static file that does not exist and an
// API version that does not exist. No cookie is given, so no session is needed for OPTIONS.
TEST_F(WebFrontTest, OptionsAnswersAnyPathAtOnceWithoutAuthentication)
{
    for (const QString &path : {QStringLiteral("/api/v1/rooms"), QStringLiteral("/nothing/here.png"),
                               QStringLiteral("/api/v2/x")}) {
        SCOPED_TRACE(path.toStdString());
        // The list holds extra curl arguments, and "-X OPTIONS" sets the method.
        const CurlReply reply = curl(path, {QStringLiteral("-X"), QStringLiteral("OPTIONS")});
        EXPECT_EQ(reply.statusCode, 200);
        EXPECT_TRUE(reply.body.isEmpty()) << reply.body.toStdString();
        expectCommonHeaders(reply);
    }
}

// The fixture starts without a web root. Served pages are matched by a piece of their body, and
// each 404 body names the path as it was asked.
TEST_F(WebFrontTest, BuiltInPagesWithoutWebRoot)
{
    struct Case
    {
        QString path;
        int status;
        QByteArray bodyPart;
    };
    const Case cases[] = {
        {QStringLiteral("/"), 200, "Welcome to the Kestro Server"},
        {QStringLiteral("/index.html"), 200, "href=\"styles.css\""},
        {QStringLiteral("/styles.css"), 200, "font-family: Verdana, sans-serif;"},
        {QStringLiteral("/favicon.ico"), 404, "Resource not found: /favicon.ico"},
        // Neither API nor static: answered, never left waiting.
        {QStringLiteral("/image.png"), 404, "Resource not found: /image.png"},
        {QStringLiteral("/robots.txt"), 404, "Resource not found: /robots.txt"},
        {QStringLiteral("/API/v1/rooms"), 404, "Resource not found: /API/v1/rooms"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const CurlReply reply = curl(c.path);
        EXPECT_EQ(reply.statusCode, c.status);
        EXPECT_TRUE(reply.body.contains(c.bodyPart)) << reply.body.toStdString();
        expectCommonHeaders(reply);
    }
    // The built-in sheet is exactly 42 bytes. The built-in 404 body is bare text, unlike the HTML
    // page that a web root answers with below.
    EXPECT_EQ(curl(QStringLiteral("/styles.css")).body.size(), 42);
    EXPECT_EQ(curl(QStringLiteral("/favicon.ico")).body, QByteArray("Resource not found: /favicon.ico"));
}

TEST_F(WebFrontTest, WebRootServesItsFilesAndNamesMissingOnesAsAsked)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeFile(root.filePath(QStringLiteral("index.html")), "<p>own index</p>");
    writeFile(root.filePath(QStringLiteral("app.js")), "let x = 1;");
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("sub")));
    writeFile(root.filePath(QStringLiteral("sub/a.css")), "a{}");
    // The files are written first, because the web front reads the directory they sit in.
    createWebFront(root.path());

    // "/" is answered from the root's own index.html.
    EXPECT_EQ(curl(QStringLiteral("/")).body, QByteArray("<p>own index</p>"));
    EXPECT_EQ(curl(QStringLiteral("/app.js")).body, QByteArray("let x = 1;"));
    EXPECT_EQ(curl(QStringLiteral("/sub/a.css")).body, QByteArray("a{}"));
    // The built-in sheet is not used with a web root.
    EXPECT_EQ(curl(QStringLiteral("/styles.css")).statusCode, 404);

    // The page names the path the client asked for, never where the server keeps its files.
    const CurlReply missing = curl(QStringLiteral("/x%3Cb%3E.html"));
    EXPECT_EQ(missing.statusCode, 404);
    // The percent-encoded path is echoed as sent and not decoded, so "<b>" never reaches the page
    // as markup. Every line ends in CRLF.
    EXPECT_EQ(missing.body, QByteArray("<html>\r\n<body>\r\nResource not found: /x%3Cb%3E.html\r\n</body>\r\n</html>\r\n"));
    expectCommonHeaders(missing);
    // The three paths are a missing file in a subdirectory, a directory itself and a parent step.
    // Without --path-as-is, curl would collapse "/../" before sending it.
    for (const QString &path : {QStringLiteral("/sub/none.css"), QStringLiteral("/sub"), QStringLiteral("/../x.html")}) {
        const CurlReply reply = curl(path, {QStringLiteral("--path-as-is")});
        EXPECT_EQ(reply.statusCode, 404) << path.toStdString();
        EXPECT_FALSE(reply.body.contains(root.path().toUtf8())) << reply.body.toStdString();
        // Both the temporary path and its canonical form are checked, because the two differ when
        // the temporary directory's path runs through a symbolic link.
        EXPECT_FALSE(reply.body.contains(QFileInfo(root.path()).canonicalFilePath().toUtf8())) << reply.body.toStdString();
    }
    // The connection carries on with the next request.
    EXPECT_EQ(curl(QStringLiteral("/app.js")).statusCode, 200);
}

// Each file is named so that its extension picks the expected Content-Type.
TEST_F(WebFrontTest, StaticFilesCarryTheTypeOfTheirExtensionAndForbidSniffing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeFile(root.filePath(QStringLiteral("index.html")), "<p>index</p>");
    writeFile(root.filePath(QStringLiteral("app.js")), "export const x = 1;");
    writeFile(root.filePath(QStringLiteral("lib.mjs")), "export const y = 2;");
    writeFile(root.filePath(QStringLiteral("styles.css")), "p{}");
    // The explicit length keeps the zero bytes, since building from a bare char literal stops at
    // the first zero.
    writeFile(root.filePath(QStringLiteral("favicon.ico")), QByteArray("\0\0\1\0", 4));
    // "xjs" has no dot, so this case shows that the type comes from a real extension and not from
    // a name that ends in "js".
    writeFile(root.filePath(QStringLiteral("xjs")), "no extension");
    createWebFront(root.path());

    struct Case
    {
        QString path;
        int status;
        QString contentType;
    };
    const QString html = QStringLiteral("text/html; charset=utf-8");
    const Case cases[] = {
        {QStringLiteral("/"), 200, html},
        {QStringLiteral("/index.html"), 200, html},
        {QStringLiteral("/app.js"), 200, QStringLiteral("text/javascript")},
        {QStringLiteral("/lib.mjs"), 200, QStringLiteral("text/javascript")},
        {QStringLiteral("/styles.css"), 200, QStringLiteral("text/css")},
        {QStringLiteral("/favicon.ico"), 200, QStringLiteral("image/x-icon")},
        // Served by the loose pattern, but of no type a browser may run.
        {QStringLiteral("/xjs"), 200, QStringLiteral("application/octet-stream")},
        // The error page of the web root is a page too.
        {QStringLiteral("/missing.js"), 404, html},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const CurlReply reply = curl(c.path);
        EXPECT_EQ(reply.statusCode, c.status);
        EXPECT_EQ(reply.header(QStringLiteral("Content-Type")), c.contentType);
        // nosniff is expected on every reply, 404s included.
        EXPECT_EQ(reply.header(QStringLiteral("X-Content-Type-Options")), QStringLiteral("nosniff"));
        expectCommonHeaders(reply);
    }

    // The built-in files the same way.
    createWebFront(QString());
    // After the switch back to the built-in pages, a 404 is plain text, while the web root's 404
    // above is HTML.
    const Case builtIn[] = {
        {QStringLiteral("/"), 200, html},
        {QStringLiteral("/styles.css"), 200, QStringLiteral("text/css")},
        {QStringLiteral("/favicon.ico"), 404, QStringLiteral("text/plain; charset=utf-8")},
    };
    for (const Case &c : builtIn) {
        SCOPED_TRACE(c.path.toStdString());
        const CurlReply reply = curl(c.path);
        EXPECT_EQ(reply.statusCode, c.status);
        EXPECT_EQ(reply.header(QStringLiteral("Content-Type")), c.contentType);
        EXPECT_EQ(reply.header(QStringLiteral("X-Content-Type-Options")), QStringLiteral("nosniff"));
    }
}

// The root is a subdirectory of the temporary directory, so secret.css sits just outside it.
// link.css is a symbolic link inside the root that points at that file.
TEST_F(WebFrontTest, NoStaticPathLeavesTheWebRoot)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    ASSERT_TRUE(QDir(outside.path()).mkdir(QStringLiteral("root")));
    const QString rootPath = outside.filePath(QStringLiteral("root"));
    writeFile(outside.filePath(QStringLiteral("secret.css")), "secret");
    writeFile(rootPath + QStringLiteral("/ok.css"), "ok");
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("secret.css")), rootPath + QStringLiteral("/link.css")));
    createWebFront(rootPath);

    EXPECT_EQ(curl(QStringLiteral("/ok.css")).body, QByteArray("ok"));
    // The cases cover literal dot segments, dots percent-encoded in either case, an encoded slash,
    // an encoded and a raw backslash, and the symbolic link. This covers each decoding and
    // resolving step.
    const QString escapes[] = {
        QStringLiteral("/../secret.css"),     QStringLiteral("/sub/../../secret.css"),
        QStringLiteral("/%2e%2e/secret.css"), QStringLiteral("/%2E%2E/secret.css"),
        QStringLiteral("/..%2fsecret.css"),   QStringLiteral("/..%5Csecret.css"),
        QStringLiteral("/..\\secret.css"),    QStringLiteral("/link.css"),
    };
    for (const QString &path : escapes) {
        SCOPED_TRACE(path.toStdString());
        const CurlReply reply = curl(path, {QStringLiteral("--path-as-is")});
        EXPECT_EQ(reply.statusCode, 404);
        // "secret\r\n" would appear only if the file's content were framed in the CRLF page. The
        // echoed path "/../secret.css\r\n" holds "secret.css\r\n" and does not match it.
        EXPECT_FALSE(reply.body.contains("secret\r\n") || reply.body == "secret") << reply.body.toStdString();
        EXPECT_TRUE(reply.body.contains("Resource not found: ")) << reply.body.toStdString();
    }
}

TEST_F(WebFrontTest, RawConnectionsShortRequestsAndTheEventStream)
{
    // An HTTP/1.0 request shorter than the event-stream prefix is served.
    QSslSocket *shortClient = connectTlsClient();
    shortClient->write("GET / HTTP/1.0\r\n\r\n");
    QByteArray answer;
    // qWaitFor runs the event loop while it polls, and the bytes pile up in answer until the page
    // text arrives or 30 s pass.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            answer += shortClient->readAll();
            return answer.contains("Welcome to the Kestro Server");
        },
        30000))
        << answer.toStdString();
    // The server answers an HTTP/1.0 request with an HTTP/1.1 status line.
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.toStdString();

    // A request for the event stream without the WebSocket handshake headers is refused, then closed.
    QSslSocket *eventsClient = connectTlsClient();
    // This request has no Upgrade or Sec-WebSocket headers.
    eventsClient->write("GET /api/v1/events HTTP/1.1\r\nHost: x\r\n\r\n");
    answer.clear();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            answer += eventsClient->readAll();
            // The wait ends on the server's close and not on any content.
            return eventsClient->state() == QAbstractSocket::UnconnectedState;
        },
        30000));
    // Bytes that arrived together with the disconnect are read after the wait.
    answer += eventsClient->readAll();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 400 Bad Request\r\n")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("\r\nConnection: close\r\n")) << answer.toStdString();

    // With a query it is an ordinary API request.
    QSslSocket *queryClient = connectTlsClient();
    // The query string takes the request off the stream path and into the API, which asks for its
    // session cookie and answers 400.
    queryClient->write("GET /api/v1/events?x=1 HTTP/1.1\r\nHost: x\r\n\r\n");
    answer.clear();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            answer += queryClient->readAll();
            return answer.contains("KestroUserSessionId cookie expected");
        },
        30000))
        << answer.toStdString();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 400")) << answer.toStdString();
}

// A keep-alive connection of the web front that stays idle is closed; the
// default idle time is the usual minute.
TEST_F(WebFrontTest, IdleKeepAliveConnectionIsClosed)
{
    // The default of 60000 ms is checked before it is lowered to 300 ms, so the test does not wait
    // a minute.
    EXPECT_EQ(m_webFront->httpServer()->limits().idleTimeoutMs, 60000);
    HttpLimits limits;
    limits.idleTimeoutMs = 300;
    m_webFront->httpServer()->setLimits(limits);

    QSslSocket *client = connectTlsClient();
    // Keep-alive asks the server to hold the connection open, so only the idle limit closes it
    // after the reply.
    client->write("GET / HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\n\r\n");
    QByteArray answer;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            answer += client->readAll();
            return client->state() == QAbstractSocket::UnconnectedState;
        },
        30000));
    answer += client->readAll();
    // The full reply must arrive before the close. left(200) keeps the failure message short.
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(200).toStdString();
    EXPECT_TRUE(answer.contains("Welcome to the Kestro Server"));
}

} // namespace
