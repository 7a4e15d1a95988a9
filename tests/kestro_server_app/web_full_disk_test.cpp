// The real program whose files cannot grow (its file size limit lowered while
// it runs, the way a full disk refuses writes): web posts it could not store
// are not answered 200, and every post it answered 200 is there after a
// restart.

#include "kestro_server_process.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

using kestro_server_app_test::KestroServerProcess;

// One HTTP answer: the status code curl printed, and the body parsed as a JSON object.
struct WebReply
{
    // Stays 0 when curl reports no HTTP status, e.g. the 000 it prints when no connection is made.
    int status = 0;
    // Empty when the body is not a JSON object.
    QJsonObject json;
};

class WebFullDiskTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Chosen once per test, so the restarted server listens on the same URL the requests use.
        m_port = kestro_server_app_test::freeLoopbackPort();
        // One cookie file shared by every curl call, read with -b and rewritten with -c, carries
        // the login session between separate processes.
        m_cookieJar = m_dir.filePath(QStringLiteral("cookies.txt"));
    }

    // Starts the program on the storage directory; a full disk must not
    // kill it, as the limit's signal would.
    std::unique_ptr<KestroServerProcess> startServer()
    {
        auto server = std::make_unique<KestroServerProcess>(m_dir.path());
        // By default SIGXFSZ ends a process that writes past its file size limit; with the signal
        // ignored, the write fails with an error the server can report instead. The ignored
        // disposition survives exec.
        server->setChildProcessModifier([] { ::signal(SIGXFSZ, SIG_IGN); });
        server->start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(m_port),
                       QStringLiteral("--storage-dir"), QStringLiteral("data")});
        EXPECT_TRUE(server->waitForOutput(QStringLiteral("Successfully bound to 127.0.0.1:%1").arg(m_port)))
            << server->output().toStdString();
        return server;
    }

    // -w appends a newline and the status code after the body, so the text after the last newline
    // is the status and the rest is the body; e.g. {"a":1}, then a newline and 200, splits into
    // status 200 and that object. -k accepts the server's certificate without verifying it.
    WebReply request(const QString &path, const QStringList &extra = {})
    {
        QProcess curl;
        curl.start(QStringLiteral("curl"),
                   QStringList{QStringLiteral("-sk"), QStringLiteral("--max-time"), QStringLiteral("30"),
                               QStringLiteral("-b"), m_cookieJar, QStringLiteral("-c"), m_cookieJar,
                               QStringLiteral("-w"), QStringLiteral("\n%{http_code}")}
                       + extra + QStringList{QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path)});
        // Waits longer than curl's own 30-second limit, so curl times out first and still prints a
        // status.
        EXPECT_TRUE(curl.waitForFinished(40000));
        const QByteArray out = curl.readAllStandardOutput();
        const qsizetype cut = out.lastIndexOf('\n');
        return WebReply{out.mid(cut + 1).toInt(), QJsonDocument::fromJson(out.left(cut)).object()};
    }

    void login()
    {
        const WebReply reply = request(QStringLiteral("/api/v1/login"),
                                       {QStringLiteral("--data-binary"),
                                        QStringLiteral(R"({"userName":"bob","password":"qzx"})")});
        // A failure is recorded here, but ASSERT leaves only this helper, so the caller carries
        // on.
        ASSERT_EQ(reply.status, 200);
    }

    // Returns the id of the first room listed as Public, or 0 when there is none, which the test
    // rejects.
    qint64 publicRoomId()
    {
        for (const QJsonValue &room : request(QStringLiteral("/api/v1/rooms")).json.value(QStringLiteral("rooms")).toArray()) {
            if (room.toObject().value(QStringLiteral("roomType")).toString() == QStringLiteral("Public")) {
                return room.toObject().value(QStringLiteral("roomId")).toInteger();
            }
        }
        return 0;
    }

    // Posts count messages named after the phase; the texts answered 200
    // go into m_acknowledged. Returns the replies.
    QList<WebReply> post(qint64 roomId, const QString &phase, int count)
    {
        QList<WebReply> replies;
        for (int i = 0; i < count; ++i) {
            // Texts such as before-0 are unique per phase and index, so stored messages can be
            // matched back to their posts.
            const QString text = QStringLiteral("%1-%2").arg(phase).arg(i);
            const WebReply reply =
                request(QStringLiteral("/api/v1/rooms/%1/messages").arg(roomId),
                        {QStringLiteral("--data-binary"),
                         QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("content"), text}})
                                               .toJson(QJsonDocument::Compact))});
            // Each reply's body must repeat the HTTP status in httpStatusCode, failures included.
            EXPECT_EQ(reply.json.value(QStringLiteral("httpStatusCode")).toInt(), reply.status);
            if (reply.status == 200) {
                m_acknowledged.insert(text);
            }
            replies.append(reply);
        }
        return replies;
    }

    static void setFileSizeLimit(qint64 processId, rlim_t limit)
    {
        // Reads both current limits first, so that only the soft limit changes and the hard limit
        // is written back as it was.
        rlimit current{};
        ASSERT_EQ(::prlimit(pid_t(processId), RLIMIT_FSIZE, nullptr, &current), 0);
        current.rlim_cur = limit;
        ASSERT_EQ(::prlimit(pid_t(processId), RLIMIT_FSIZE, &current, nullptr), 0);
    }

    QTemporaryDir m_dir;
    quint16 m_port = 0;
    QString m_cookieJar;
    QSet<QString> m_acknowledged;
};

TEST_F(WebFullDiskTest, EveryPostAnswered200IsStoredAfterARestart)
{
    std::unique_ptr<KestroServerProcess> server = startServer();
    login();
    const qint64 roomId = publicRoomId();
    ASSERT_GT(roomId, 0);

    // With no limit, all ten posts must be acknowledged; they form the baseline set.
    EXPECT_EQ(post(roomId, QStringLiteral("before"), 10).count(), 10);
    ASSERT_EQ(m_acknowledged.size(), 10) << server->output().toStdString();

    // No file may be written at all: the rollback journal of every post fails.
    setFileSizeLimit(server->processId(), 0);
    int failed = 0;
    // Not every post has to fail; the test requires at least one failure, and each failure must be
    // answered 500 with an error text.
    for (const WebReply &reply : post(roomId, QStringLiteral("nothing-written"), 15)) {
        if (reply.status != 200) {
            ++failed;
            EXPECT_EQ(reply.status, 500);
            EXPECT_FALSE(reply.json.value(QStringLiteral("errorText")).toString().isEmpty());
        }
    }
    EXPECT_GT(failed, 0) << server->output().toStdString();

    // The files may not grow: the journal can be written, the database's new
    // pages cannot.
    const qint64 databaseSize = QFileInfo(m_dir.filePath(QStringLiteral("data/kestro_server_database_v9.db"))).size();
    ASSERT_GT(databaseSize, 0);
    setFileSizeLimit(server->processId(), rlim_t(databaseSize));
    post(roomId, QStringLiteral("no-growth"), 60);

    // Room again: the server goes on storing.
    setFileSizeLimit(server->processId(), RLIM_INFINITY);
    const QList<WebReply> after = post(roomId, QStringLiteral("after"), 10);
    for (const WebReply &reply : after) {
        EXPECT_EQ(reply.status, 200);
    }
    server->sendSignal(SIGTERM);
    // Any exit code other than -1000 is accepted here, unlike the exit code 0 required after the
    // restart.
    EXPECT_NE(server->waitForExit(), -1000) << server->output().toStdString();
    const QString firstRun = server->output();
    // Confirms that the storage really reported failures during this run.
    EXPECT_TRUE(firstRun.contains(QStringLiteral("Request failed in the storage:"))) << firstRun.toStdString();

    // The first process has already exited; the new one opens the same storage directory on the
    // same port.
    server = startServer();
    login();
    QSet<QString> stored;
    // Collects the text of every message the room listing returns.
    const WebReply messages = request(QStringLiteral("/api/v1/rooms/%1/messages").arg(roomId));
    ASSERT_EQ(messages.status, 200);
    for (const QJsonValue &message : messages.json.value(QStringLiteral("messages")).toArray()) {
        stored.insert(message.toObject().value(QStringLiteral("text")).toString());
    }
    // Only acknowledged texts are required; posts that failed may or may not have been stored.
    for (const QString &text : std::as_const(m_acknowledged)) {
        EXPECT_TRUE(stored.contains(text)) << "answered 200 but not stored: " << text.toStdString();
    }
    server->sendSignal(SIGTERM);
    EXPECT_EQ(server->waitForExit(), 0) << server->output().toStdString();
}

} // namespace
