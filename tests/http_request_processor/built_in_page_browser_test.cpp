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

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QMap>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>

namespace {

// URL to the status line of its answer, from a Chromium network log.
QMap<QString, QString> statusLinesByUrl(const QByteArray &netLog)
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
    QMap<QString, QString> result;
    for (auto it = urlBySource.cbegin(); it != urlBySource.cend(); ++it) {
        result.insert(it.value(), statusBySource.value(it.key()));
    }
    return result;
}

using BuiltInPageBrowserTest = web_test::WebFixture;

// Headless Chromium loads the path of the running server and ends; its
// parsed document after loading, and its network log in netLogPath.
QByteArray chromiumDumpDom(const QString &pageUrl, const QTemporaryDir &profile, const QString &netLogPath)
{
    QProcess chromium;
    chromium.setProgram(QStringLiteral(KESTRO_CHROMIUM_TOOL));
    // Whatever the browser saves (a download) stays in the test's directory.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), profile.path());
    chromium.setProcessEnvironment(environment);
    chromium.setArguments({QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                           QStringLiteral("--disable-quic"), QStringLiteral("--no-first-run"),
                           QStringLiteral("--disable-background-networking"),
                           QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                           QStringLiteral("--user-data-dir=") + profile.filePath(QStringLiteral("profile")),
                           // The server's certificate is its own self-signed one.
                           QStringLiteral("--ignore-certificate-errors"),
                           QStringLiteral("--log-net-log=") + netLogPath, QStringLiteral("--dump-dom"), pageUrl});
    chromium.start();
    // The server answers from this thread's event loop, so wait without blocking it.
    EXPECT_TRUE(QTest::qWaitFor([&chromium] { return chromium.state() == QProcess::NotRunning; }, 120000));
    EXPECT_EQ(chromium.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(chromium.exitCode(), 0) << chromium.readAllStandardError().toStdString();
    return chromium.readAllStandardOutput();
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

// A member shares an HTML file whose script would use the session of whoever
// opens it. A signed-in browser (its own requests with the session succeed)
// opens the file's URL in a frame of the server's page: the script neither
// reads nor posts anything.
TEST_F(BuiltInPageBrowserTest, ASharedHtmlFileCannotUseTheSessionOfItsViewer)
{
    constexpr qint64 kAlice = 1;
    createUser(kAlice, QStringLiteral("alice"), QStringLiteral("alice-pw"));
    const qint64 roomId = m_engine->roomEngine()->nextRoomId();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_engine->roomEngine()->createRoom(
        Room(roomId, RoomType::Public, QStringLiteral("files"), RoomProperties(), now, now),
        {UserToRoomRelation(kAlice, roomId, UserToRoomRelationProperties())});
    const qint64 messageId = m_engine->textMessageEngine()->createNewTextMessage(
        kAlice, roomId, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("the report"),
        TextMessageProperties());
    const QByteArray page = "<!DOCTYPE html><html><head><title>report</title></head><body><script>\n"
                            "var read = new XMLHttpRequest(); read.open('GET', '/api/v1/users', false); read.send();\n"
                            "var post = new XMLHttpRequest();\n"
                            "post.open('POST', '/api/v1/rooms/"
        + QByteArray::number(roomId)
        + "/messages', false);\n"
          "post.setRequestHeader('Content-Type', 'application/json');\n"
          "post.send(JSON.stringify({content: 'posted by the shared file'}));\n"
          "parent.document.getElementById('out').textContent =\n"
          "    'read ' + read.status + ' ' + read.responseText.length + ', posted ' + post.status;\n"
          "</script></body></html>\n";
    const Attachment attachment =
        m_engine->attachmentEngine()->createNewAttachment(messageId, QStringLiteral("report.html"), page.size());
    ASSERT_TRUE(AttachmentFileStorage::instance(m_server.get())->writeAttachmentFile(attachment.attachmentId(), page));
    m_engine->attachmentEngine()->setAttachmentState(attachment.attachmentId(),
                                                     AttachmentState::ReadyForDownloadFromServerToClient);
    const QString fileUrl = url(QStringLiteral("/api/v1/attachments/%1/report.html").arg(attachment.attachmentId()));

    // The server's page signs in (the session cookie is set), checks that the
    // session works, then opens the shared file.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QFile index(root.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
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
                "<p id=\"out\">nothing read</p>\n"
                "<iframe src=\""
                + fileUrl.toUtf8() + "\"></iframe></body></html>\n");
    index.close();
    createWebFront(root.path());

    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    const QString netLogPath = profile.filePath(QStringLiteral("net-log.json"));
    const QByteArray dom = chromiumDumpDom(url(QStringLiteral("/")), profile, netLogPath);
    EXPECT_TRUE(dom.contains("<p id=\"session\">login 200, rooms 200</p>")) << dom.toStdString();
    EXPECT_TRUE(dom.contains("<p id=\"out\">nothing read</p>")) << dom.toStdString();

    QFile netLog(netLogPath);
    ASSERT_TRUE(netLog.open(QIODevice::ReadOnly));
    const QMap<QString, QString> statuses = statusLinesByUrl(netLog.readAll());
    // The file was served, and the browser made none of its script's requests.
    EXPECT_EQ(statuses.value(fileUrl), QStringLiteral("HTTP/1.1 200 OK"));
    EXPECT_FALSE(statuses.contains(url(QStringLiteral("/api/v1/users"))));
    EXPECT_FALSE(statuses.contains(url(QStringLiteral("/api/v1/rooms/%1/messages").arg(roomId))));
    for (const TextMessage &message : m_engine->textMessageEngine()->selectLatestTextMessagesInRoom(roomId, 0, 100)) {
        EXPECT_NE(message.text(), QStringLiteral("posted by the shared file"));
    }
}

} // namespace
