// Static pages as a browser sees them: headless Chromium loads "/" from the
// running server, renders it and fetches what it links, the built-in page and
// a web client from a web root; and a shared file opened in a signed-in
// browser. The browser's network log tells which requests it made and what
// the server answered.

#include "web_test_support.h"

#include "qstring_printer.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "engine/attachment_engine.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_state.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "storage/storage_interface/dao/text_message_window_budget.h"
#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/http_request_context.h"
#include "web_server_kit/http_server_core/http_server.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QMap>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtCore/QtEndian>

#include <cmath>

namespace {

// Every request of a Chromium network log in the order it was made: its
// URL and the status line of its answer (empty when none came).
QList<QPair<QString, QString>> requestsInNetLog(const QByteArray &netLog)
{
    const QJsonObject log = QJsonDocument::fromJson(netLog).object();
    const QJsonObject eventTypes = log.value(QStringLiteral("constants")).toObject().value(QStringLiteral("logEventTypes")).toObject();
    const int requestAlive = eventTypes.value(QStringLiteral("REQUEST_ALIVE")).toInt(-1);
    const int readHeaders = eventTypes.value(QStringLiteral("HTTP_TRANSACTION_READ_RESPONSE_HEADERS")).toInt(-1);

    QMap<int, QString> urlBySource;
    QMap<int, QString> statusBySource;
    for (const QJsonValue &value : log.value(QStringLiteral("events")).toArray()) {
        const QJsonObject event = value.toObject();
        const int type = event.value(QStringLiteral("type")).toInt();
        const int source = event.value(QStringLiteral("source")).toObject().value(QStringLiteral("id")).toInt();
        const QJsonObject params = event.value(QStringLiteral("params")).toObject();
        // Events come as begin and end; only the begin carries the parameters.
        if (type == requestAlive && params.contains(QStringLiteral("url"))) {
            urlBySource.insert(source, params.value(QStringLiteral("url")).toString());
        } else if (type == readHeaders && params.contains(QStringLiteral("headers"))) {
            statusBySource.insert(source, params.value(QStringLiteral("headers")).toArray().at(0).toString());
        }
    }
    QList<QPair<QString, QString>> result;
    for (auto it = urlBySource.cbegin(); it != urlBySource.cend(); ++it) {
        result.append({it.value(), statusBySource.value(it.key())});
    }
    return result;
}

// URL to the status line of its (last) answer, from a Chromium network log.
QMap<QString, QString> statusLinesByUrl(const QByteArray &netLog)
{
    QMap<QString, QString> result;
    for (const auto &[url, status] : requestsInNetLog(netLog)) {
        result.insert(url, status);
    }
    return result;
}

using BuiltInPageBrowserTest = web_test::WebFixture;

// Headless Chromium set to load the page and print its parsed document, its
// profile (and whatever it saves, a download) in the directory.
void setUpChromium(QProcess *chromium, const QString &pageUrl, const QTemporaryDir &profile,
                   const QStringList &extraArgs)
{
    chromium->setProgram(QStringLiteral(KESTRO_CHROMIUM_TOOL));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), profile.path());
    chromium->setProcessEnvironment(environment);
    chromium->setArguments(QStringList{QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                       QStringLiteral("--disable-gpu"), QStringLiteral("--disable-quic"),
                                       QStringLiteral("--no-first-run"),
                                       QStringLiteral("--disable-background-networking"),
                                       QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                                       QStringLiteral("--user-data-dir=") + profile.filePath(QStringLiteral("profile")),
                                       // The server's certificate is its own self-signed one.
                                       QStringLiteral("--ignore-certificate-errors"), QStringLiteral("--dump-dom")}
                           + extraArgs + QStringList{pageUrl});
}

// Headless Chromium loads the path of the running server and ends; its
// parsed document after loading, and its network log in netLogPath.
QByteArray chromiumDumpDom(const QString &pageUrl, const QTemporaryDir &profile, const QString &netLogPath,
                           const QStringList &extraArgs = {})
{
    QProcess chromium;
    setUpChromium(&chromium, pageUrl, profile, QStringList{QStringLiteral("--log-net-log=") + netLogPath} + extraArgs);
    chromium.start();
    // The server answers from this thread's event loop, so wait without blocking it.
    EXPECT_TRUE(QTest::qWaitFor([&chromium] { return chromium.state() == QProcess::NotRunning; }, 120000));
    EXPECT_EQ(chromium.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(chromium.exitCode(), 0) << chromium.readAllStandardError().toStdString();
    return chromium.readAllStandardOutput();
}

// The same, for a page that starts a download: headless Chromium may hold a
// download of a page-like file for a confirmation that never comes, so it is
// told to quit once the document is out.
QByteArray chromiumDumpDomThenQuit(const QString &pageUrl, const QTemporaryDir &profile)
{
    QProcess chromium;
    setUpChromium(&chromium, pageUrl, profile, {});
    chromium.start();
    QByteArray dom;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            dom += chromium.readAllStandardOutput();
            return dom.contains("</html>") || chromium.state() == QProcess::NotRunning;
        },
        120000))
        << chromium.readAllStandardError().toStdString();
    chromium.terminate();
    if (!QTest::qWaitFor([&chromium] { return chromium.state() == QProcess::NotRunning; }, 30000)) {
        chromium.kill();
        chromium.waitForFinished(10000);
    }
    return dom + chromium.readAllStandardOutput();
}

TEST_F(BuiltInPageBrowserTest, ChromiumRendersThePageAndLoadsItsStyleSheet)
{
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    const QString netLogPath = profile.filePath(QStringLiteral("net-log.json"));
    // Rendered: the parsed document holds the page's heading and its style sheet link.
    const QByteArray dom = chromiumDumpDom(url(QStringLiteral("/")), profile, netLogPath);
    EXPECT_TRUE(dom.contains("<h1>Welcome to the Kestro Server</h1>")) << dom.toStdString();
    EXPECT_TRUE(dom.contains("<link rel=\"stylesheet\" href=\"styles.css\">")) << dom.toStdString();

    QFile netLog(netLogPath);
    ASSERT_TRUE(netLog.open(QIODevice::ReadOnly));
    const QMap<QString, QString> statuses = statusLinesByUrl(netLog.readAll());
    EXPECT_EQ(statuses.value(url(QStringLiteral("/"))), QStringLiteral("HTTP/1.1 200 OK"));
    EXPECT_EQ(statuses.value(url(QStringLiteral("/styles.css"))), QStringLiteral("HTTP/1.1 200 OK"));
}

// A bundled web client from the web root: Chromium runs its module scripts,
// which it does only for a script served under a JavaScript type.
TEST_F(BuiltInPageBrowserTest, ChromiumRunsModuleScriptsFromTheWebRoot)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const auto writeFile = [&root](const QString &name, const QByteArray &data) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    writeFile(QStringLiteral("index.html"),
              "<!DOCTYPE html><html><head><link rel=\"stylesheet\" href=\"app.css\">"
              "<script type=\"module\" src=\"app.js\"></script></head>"
              "<body><p id=\"out\">not run</p></body></html>");
    writeFile(QStringLiteral("app.js"), "import { word } from './lib.js';\n"
                                        "document.getElementById('out').textContent = 'module ran: ' + word;\n");
    writeFile(QStringLiteral("lib.js"), "export const word = 'imported';\n");
    writeFile(QStringLiteral("app.css"), "p { color: green; }\n");
    createWebFront(root.path());

    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    const QString netLogPath = profile.filePath(QStringLiteral("net-log.json"));
    const QByteArray dom = chromiumDumpDom(url(QStringLiteral("/")), profile, netLogPath);
    EXPECT_TRUE(dom.contains("<p id=\"out\">module ran: imported</p>")) << dom.toStdString();

    QFile netLog(netLogPath);
    ASSERT_TRUE(netLog.open(QIODevice::ReadOnly));
    const QMap<QString, QString> statuses = statusLinesByUrl(netLog.readAll());
    for (const QString &path : {QStringLiteral("/app.js"), QStringLiteral("/lib.js"), QStringLiteral("/app.css")}) {
        EXPECT_EQ(statuses.value(url(path)), QStringLiteral("HTTP/1.1 200 OK")) << path.toStdString();
    }
}

// A signed-in browser and the files alice shared into her room.
class SharedFileBrowserTest : public web_test::WebFixture
{
protected:
    static constexpr qint64 kAlice = 1;

    void SetUp() override
    {
        web_test::WebFixture::SetUp();
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(m_profile.isValid());
        createUser(kAlice, QStringLiteral("alice"), QStringLiteral("alice-pw"));
        m_roomId = m_engine->roomEngine()->nextRoomId();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        m_engine->roomEngine()->createRoom(
            Room(m_roomId, RoomType::Public, QStringLiteral("files"), RoomProperties(), now, now),
            {UserToRoomRelation(kAlice, m_roomId, UserToRoomRelationProperties())});
        m_messageId = m_engine->textMessageEngine()->createNewTextMessage(
            kAlice, m_roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("the files"),
            TextMessageProperties());
    }

    // The URL of a new attachment of the bytes, ready for download.
    QString shareFile(const QString &fileName, const QByteArray &bytes)
    {
        const Attachment attachment =
            m_engine->attachmentEngine()->createNewAttachment(m_messageId, fileName, bytes.size());
        EXPECT_TRUE(
            AttachmentFileStorage::instance(m_server.get())->writeAttachmentFile(attachment.attachmentId(), bytes));
        m_engine->attachmentEngine()->setAttachmentState(attachment.attachmentId(),
                                                         AttachmentState::ReadyForDownloadFromServerToClient);
        return url(QStringLiteral("/api/v1/attachments/%1/%2").arg(attachment.attachmentId()).arg(fileName));
    }

    // Chromium opens the server's page, which signs in as alice (the session
    // cookie is set), writes whether the session then works, and goes on with
    // the HTML given. The parsed document after loading.
    QByteArray openSignedIn(const QByteArray &html, bool startsDownload = false)
    {
        QFile index(m_root.filePath(QStringLiteral("index.html")));
        EXPECT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("<!DOCTYPE html><html><head><title>viewer</title></head><body><script>\n"
                    "function call(method, path, body) {\n"
                    "    var request = new XMLHttpRequest(); request.open(method, path, false);\n"
                    "    request.setRequestHeader('Content-Type', 'application/json');\n"
                    "    request.send(body ? JSON.stringify(body) : null); return request.status;\n"
                    "}\n"
                    "var login = call('POST', '/api/v1/login', {userName: 'alice', password: 'alice-pw'});\n"
                    "var rooms = call('GET', '/api/v1/rooms');\n"
                    "document.write('<p id=\"session\">login ' + login + ', rooms ' + rooms + '</p>');\n"
                    "</script>\n"
                    + html + "</body></html>\n");
        index.close();
        createWebFront(m_root.path());
        QObject::connect(m_webFront->httpServer(), &HttpServer::httpRequest, m_server.get(),
                         [this](HttpRequestContext *context) {
                             const HttpRequest *request = context->request();
                             m_requests.append((request->method() == HttpRequestMethod::Post ? QStringLiteral("POST ")
                                                                                             : QStringLiteral("GET "))
                                               + request->path());
                         });
        return startsDownload ? chromiumDumpDomThenQuit(url(QStringLiteral("/")), m_profile)
                              : chromiumDumpDom(url(QStringLiteral("/")), m_profile, netLogPath(),
                                                {QStringLiteral("--virtual-time-budget=5000")});
    }

    QString netLogPath() const { return m_profile.filePath(QStringLiteral("net-log.json")); }

    QByteArray netLog() const
    {
        QFile file(netLogPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_root;
    QTemporaryDir m_profile;
    qint64 m_roomId = 0;
    qint64 m_messageId = 0;
    // "GET /path" or "POST /path" of every request the server was handed.
    QStringList m_requests;
};

// A member shares an HTML file whose script would use the session of whoever
// opens it. The signed-in browser opens the file's URL in a frame of the
// server's page: the script neither reads nor posts anything.
TEST_F(SharedFileBrowserTest, AnHtmlFileCannotUseTheSessionOfItsViewer)
{
    const QString fileUrl =
        shareFile(QStringLiteral("report.html"),
                  "<!DOCTYPE html><html><head><title>report</title></head><body><script>\n"
                  "var read = new XMLHttpRequest(); read.open('GET', '/api/v1/users', false); read.send();\n"
                  "var post = new XMLHttpRequest();\n"
                  "post.open('POST', '/api/v1/rooms/"
                      + QByteArray::number(m_roomId)
                      + "/messages', false);\n"
                        "post.setRequestHeader('Content-Type', 'application/json');\n"
                        "post.send(JSON.stringify({content: 'posted by the shared file'}));\n"
                        "parent.document.getElementById('out').textContent =\n"
                        "    'read ' + read.status + ' ' + read.responseText.length + ', posted ' + post.status;\n"
                        "</script></body></html>\n");
    const QByteArray dom =
        openSignedIn("<p id=\"out\">nothing read</p>\n<iframe src=\"" + fileUrl.toUtf8() + "\"></iframe>\n", true);
    EXPECT_TRUE(dom.contains("<p id=\"session\">login 200, rooms 200</p>")) << dom.toStdString();
    EXPECT_TRUE(dom.contains("<p id=\"out\">nothing read</p>")) << dom.toStdString();

    // The file was asked for, and the browser made none of its script's requests.
    EXPECT_TRUE(m_requests.contains(QStringLiteral("GET ") + QUrl(fileUrl).path()))
        << m_requests.join(", ").toStdString();
    EXPECT_FALSE(m_requests.contains(QStringLiteral("GET /api/v1/users"))) << m_requests.join(", ").toStdString();
    EXPECT_FALSE(m_requests.contains(QStringLiteral("POST /api/v1/rooms/%1/messages").arg(m_roomId)));
    for (const TextMessage &message : m_engine->textMessageEngine()->selectLatestTextMessagesInRoom(
             m_roomId, 0, 100, TextMessageWindowBudget::kUnbounded)) {
        EXPECT_NE(message.text(), QStringLiteral("posted by the shared file"));
    }
}

// A shared sound still plays where it is opened: the browser's media page
// fetches the file again, in ranges, with the session (a policy that put
// the page in an origin of its own would send that fetch without the
// session's same-site cookie, and it would be refused).
TEST_F(SharedFileBrowserTest, ASoundFileStillPlaysInline)
{
    // One second of a 440 Hz tone, 8 kHz 16-bit mono.
    QByteArray samples;
    for (int i = 0; i < 8000; ++i) {
        const qint16 sample = qint16(8000 * std::sin(i * 2 * M_PI * 440 / 8000));
        samples.append(char(sample & 0xff)).append(char((sample >> 8) & 0xff));
    }
    const auto le32 = [](quint32 v) {
        QByteArray bytes(4, '\0');
        qToLittleEndian(v, bytes.data());
        return bytes;
    };
    const QByteArray wav = "RIFF" + le32(36 + samples.size()) + "WAVEfmt " + le32(16)
        + QByteArray("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000) + QByteArray("\x02\x00\x10\x00", 4) + "data"
        + le32(samples.size()) + samples;
    const QString fileUrl = shareFile(QStringLiteral("tone.wav"), wav);
    const QByteArray dom = openSignedIn("<iframe src=\"" + fileUrl.toUtf8() + "\"></iframe>\n");
    EXPECT_TRUE(dom.contains("<p id=\"session\">login 200, rooms 200</p>")) << dom.toStdString();

    QStringList fileStatuses;
    for (const auto &[requestUrl, status] : requestsInNetLog(netLog())) {
        if (requestUrl == fileUrl) {
            fileStatuses.append(status);
        }
    }
    EXPECT_EQ(fileStatuses,
              (QStringList{QStringLiteral("HTTP/1.1 200 OK"), QStringLiteral("HTTP/1.1 206 Partial Content")}));
}

} // namespace
