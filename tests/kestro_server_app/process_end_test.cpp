// How the real program ends and what it tells on the way: a stop closes the
// web event streams with 1001 and logs a last line once the storage is
// closed; every signal that would end it by default stops it cleanly or is
// ignored with a line; a crash or an abort names its signal and ends with the
// documented code; a log directory that takes no file is said once, on
// standard error; a logout answered before a kill is still in effect after
// the restart.

#include "kestro_server_process.h"

#include "qstring_printer.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtNetwork/QSslSocket>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

namespace {

using kestro_server_app_test::KestroServerProcess;

class ProcessEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_port = kestro_server_app_test::freeLoopbackPort();
    }

    QStringList serverArguments(const QStringList &extra = {}) const
    {
        return QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(m_port),
                           QStringLiteral("--storage-dir"), QStringLiteral("data")}
        + extra;
    }

    QString boundLine() const { return QStringLiteral("Successfully bound to 127.0.0.1:%1").arg(m_port); }

    // A web session of the built-in administrator, as its session id in hex.
    QString logIn() const
    {
        QProcess curl;
        curl.start(QStringLiteral(KESTRO_CURL_TOOL),
                   {QStringLiteral("-sk"), QStringLiteral("--max-time"), QStringLiteral("30"), QStringLiteral("-d"),
                    QStringLiteral("{\"userName\":\"admin\",\"password\":\"pomsu\"}"),
                    QStringLiteral("https://127.0.0.1:%1/api/v1/login").arg(m_port)});
        EXPECT_TRUE(curl.waitForFinished(40000));
        return QJsonDocument::fromJson(curl.readAllStandardOutput())
            .object()
            .value(QStringLiteral("userSessionId"))
            .toString();
    }

    // The HTTP status of a request with the session's cookie.
    int statusWithSession(const QString &method, const QString &path, const QString &sessionHex) const
    {
        QProcess curl;
        curl.start(QStringLiteral(KESTRO_CURL_TOOL),
                   {QStringLiteral("-sk"), QStringLiteral("--max-time"), QStringLiteral("30"), QStringLiteral("-o"),
                    QStringLiteral("/dev/null"), QStringLiteral("-w"), QStringLiteral("%{http_code}"),
                    QStringLiteral("-X"), method, QStringLiteral("--cookie"),
                    QStringLiteral("KestroUserSessionId=") + sessionHex,
                    QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path)});
        EXPECT_TRUE(curl.waitForFinished(40000));
        return curl.readAllStandardOutput().toInt();
    }

    // Sends the signal to a running server whose home directory is empty and
    // expects a crash: exit code 21, and named in the output and in the one
    // crash report written. The server's output goes to output.
    void crashBySignal(int signalNumber, const QString &named, QString *output)
    {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        KestroServerProcess server(m_dir.path());
        server.setEnvironment(environment);
        server.start(serverArguments());
        ASSERT_TRUE(server.waitForOutput(boundLine())) << server.output().toStdString();
        // Start-up goes on after the listener is bound, before the event loop
        // runs under the monitor: an answered login shows it does.
        ASSERT_EQ(logIn().size(), 64) << server.output().toStdString();

        server.sendSignal(signalNumber);
        EXPECT_EQ(server.waitForExit(), 21) << server.output().toStdString();
        *output = server.output();
        EXPECT_TRUE(output->contains(named)) << output->right(3000).toStdString();

        QStringList reports;
        QDirIterator files(home.path(), {QStringLiteral("crash-*.log")}, QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                reports.append(QString::fromUtf8(file.readAll()));
        }
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports.first().contains(named)) << reports.first().toStdString();
    }

    QTemporaryDir m_dir;
    quint16 m_port = 0;
};

// One frame of the server's (unmasked) off the front of the bytes when it is
// whole: its opcode and payload.
bool takeFrame(QByteArray *bytes, int *opcode, QByteArray *payload)
{
    if (bytes->size() < 2)
        return false;
    qsizetype header = 2;
    quint64 length = uchar(bytes->at(1)) & 0x7f;
    if (length == 126) {
        if (bytes->size() < 4)
            return false;
        length = qFromBigEndian<quint16>(bytes->constData() + 2);
        header = 4;
    } else if (length == 127) {
        if (bytes->size() < 10)
            return false;
        length = qFromBigEndian<quint64>(bytes->constData() + 2);
        header = 10;
    }
    if (quint64(bytes->size() - header) < length)
        return false;
    *opcode = bytes->at(0) & 0x0f;
    *payload = bytes->mid(header, qsizetype(length));
    bytes->remove(0, header + qsizetype(length));
    return true;
}

// A stop (SIGTERM) closes every open event stream with 1001 before its
// socket goes, and the last line logged says the storage is closed.
TEST_F(ProcessEndTest, StopClosesEventStreamsWithGoingAwayAndLogsALastLine)
{
    KestroServerProcess server(m_dir.path());
    server.start(serverArguments());
    ASSERT_TRUE(server.waitForOutput(boundLine())) << server.output().toStdString();
    const QString session = logIn();
    ASSERT_EQ(session.size(), 64) << server.output().toStdString();

    QList<QSslSocket *> streams;
    for (int i = 0; i < 2; ++i) {
        auto *stream = new QSslSocket;
        streams.append(stream);
        stream->setPeerVerifyMode(QSslSocket::VerifyNone);
        stream->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
        ASSERT_TRUE(stream->waitForEncrypted(30000)) << stream->errorString().toStdString();
        stream->write("GET /api/v1/events HTTP/1.1\r\nHost: h\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                      "Cookie: KestroUserSessionId="
                      + session.toLatin1() + "\r\n\r\n");
        QByteArray head;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                head += stream->readAll();
                return head.contains("\r\n\r\n") || stream->state() != QAbstractSocket::ConnectedState;
            },
            30000));
        ASSERT_TRUE(head.startsWith("HTTP/1.1 101")) << head.toStdString();
        // Frames that came with the head stay for the reading below.
        stream->setProperty("rest", head.mid(head.indexOf("\r\n\r\n") + 4));
    }

    QElapsedTimer sinceStop;
    sinceStop.start();
    server.sendSignal(SIGTERM);
    for (QSslSocket *stream : std::as_const(streams)) {
        QByteArray bytes = stream->property("rest").toByteArray();
        QByteArray received = bytes;
        int closeCode = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QByteArray arrived = stream->readAll();
                bytes += arrived;
                received += arrived;
                int opcode = 0;
                QByteArray payload;
                while (takeFrame(&bytes, &opcode, &payload)) {
                    if (opcode == 0x8 && payload.size() >= 2) {
                        closeCode = qFromBigEndian<quint16>(payload.constData());
                        // The client's half of the closing handshake, masked.
                        const QByteArray mask("\x01\x02\x03\x04", 4);
                        QByteArray frame("\x88\x82", 2);
                        frame += mask;
                        for (int i = 0; i < 2; ++i)
                            frame.append(char(payload.at(i) ^ mask.at(i)));
                        stream->write(frame);
                    }
                }
                return closeCode != 0 || stream->state() == QAbstractSocket::UnconnectedState;
            },
            30000));
        EXPECT_EQ(closeCode, 1001) << "stream " << streams.indexOf(stream) << " was cut without a close frame after "
                                   << sinceStop.elapsed() << " ms (" << stream->errorString().toStdString()
                                   << "), having received " << received.left(200).toHex().toStdString() << "\n"
                                   << server.output().right(4000).toStdString();
    }
    EXPECT_EQ(server.waitForExit(), 0) << server.output().toStdString();
    qDeleteAll(streams);

    const QStringList lines = server.output().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().contains(QStringLiteral("Storage closed. Kestro Server stopped.")))
        << server.output().right(2000).toStdString();
    EXPECT_EQ(server.output().count(QStringLiteral("Kestro Server stopped.")), 1);
}

// The signals that end a program by default: those that ask it to stop stop
// it as SIGTERM does (a last line, the lock file released), the user signals
// are ignored with a line, and a server that nohup started outlives its
// terminal's SIGHUP.
TEST_F(ProcessEndTest, EveryEndingSignalStopsCleanlyOrIsIgnoredWithALine)
{
    const QString lockFile = m_dir.filePath(QStringLiteral("data/kestro_server_database_v9.db.lock"));
    struct Case
    {
        const char *name;
        int signalNumber;
        QString program; // started through it when not empty
        QString line;
        bool stops;
    };
    const QList<Case> cases = {
        {"SIGHUP", SIGHUP, QString(), QStringLiteral("SIGHUP received: stopping."), true},
        {"SIGQUIT", SIGQUIT, QString(), QStringLiteral("SIGQUIT received: stopping."), true},
        {"SIGINT", SIGINT, QString(), QStringLiteral("SIGINT received: stopping."), true},
        {"SIGUSR1", SIGUSR1, QString(), QStringLiteral("SIGUSR1 received: it asks nothing of this server, ignored."),
         false},
        {"SIGUSR2", SIGUSR2, QString(), QStringLiteral("SIGUSR2 received: it asks nothing of this server, ignored."),
         false},
        {"SIGHUP under nohup", SIGHUP, QStringLiteral("nohup"),
         QStringLiteral("SIGHUP received: ignored, as the server was started with it ignored (nohup)."), false},
        // What a console pipe whose reader has gone raises: ignored silently.
        {"SIGPIPE", SIGPIPE, QString(), QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KestroServerProcess server(m_dir.path());
        if (c.program.isEmpty())
            server.start(serverArguments());
        else
            server.startThrough(c.program, {}, serverArguments());
        ASSERT_TRUE(server.waitForOutput(boundLine())) << server.output().toStdString();
        ASSERT_TRUE(QFileInfo::exists(lockFile));

        server.sendSignal(c.signalNumber);
        if (!c.line.isEmpty()) {
            ASSERT_TRUE(server.waitForOutput(c.line)) << server.output().toStdString();
        }
        if (!c.stops) {
            // Still serving: a session can be opened, and SIGTERM then stops it.
            EXPECT_EQ(logIn().size(), 64) << server.output().toStdString();
            server.sendSignal(SIGTERM);
        }
        EXPECT_EQ(server.waitForExit(), 0) << server.output().toStdString();
        const QStringList lines =
            server.output().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().contains(QStringLiteral("Storage closed. Kestro Server stopped.")))
            << server.output().right(2000).toStdString();
        EXPECT_FALSE(QFileInfo::exists(lockFile));
    }
}

// A fault signal ends the program with exit code 21, and its crash report,
// logged and written as a file, names the signal.
TEST_F(ProcessEndTest, CrashNamesItsSignalAndEndsWithTheDocumentedCode)
{
    QString output;
    ASSERT_NO_FATAL_FAILURE(
        crashBySignal(SIGSEGV, QStringLiteral("Signal SIGSEGV (Segmentation fault) sent by a process."), &output));
    EXPECT_FALSE(output.contains(QStringLiteral("Unknown exception.")));
}

// SIGABRT (what abort(), a failed assertion and std::terminate raise) ends the
// program like a fault: a crash report written and logged, exit code 21.
TEST_F(ProcessEndTest, AbortLeavesACrashReportAndALastLine)
{
    QString output;
    ASSERT_NO_FATAL_FAILURE(
        crashBySignal(SIGABRT, QStringLiteral("Signal SIGABRT (Aborted) sent by a process."), &output));
    EXPECT_TRUE(output.contains(QStringLiteral("Sorry, but this error is unrecoverable, application will be closed.")))
        << output.right(3000).toStdString();
}

// Neither --log-dir nor the default directory takes a file: the server still
// runs, says so once on standard error naming both, and writes no log file,
// in the current directory neither.
TEST_F(ProcessEndTest, NoWritableLogDirectoryIsSaidOnceOnStandardError)
{
    const QString file = m_dir.filePath(QStringLiteral("a-file"));
    {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    // The kernel's file system refuses new files even to root.
    const QString logDir = QStringLiteral("/proc");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), file + QStringLiteral("/data"));
    KestroServerProcess server(m_dir.path(), QProcess::SeparateChannels);
    server.setEnvironment(environment);
    server.start(serverArguments({QStringLiteral("--log-dir"), logDir}));
    ASSERT_TRUE(server.waitForOutput(boundLine())) << server.output().toStdString();
    server.sendSignal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0);

    const QString errors = server.standardError();
    const QString fallback = file + QStringLiteral("/data/Kestro/Kestro Server/logs");
    EXPECT_EQ(errors.count(QStringLiteral("No log file can be written")), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("No log file can be written: cannot use the log directory \"%1\": no "
                                               "file can be created in it")
                                    .arg(logDir)))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("nor the default log directory \"%1\": it cannot be created: \"%2\" is "
                                               "not a directory. The log goes to standard output and standard error "
                                               "only.")
                                    .arg(fallback, file)))
        << errors.toStdString();
    const QString all = server.output() + errors;
    EXPECT_FALSE(all.contains(QStringLiteral("Logs go to"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Current Logs directory:"))) << all.toStdString();
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("*.log")}, QDir::Files).isEmpty());
}

// Logouts answered right before the process is killed are kept: the
// session's deletion was committed before its answer left.
TEST_F(ProcessEndTest, ALogoutAnsweredBeforeAKillHoldsAfterTheRestart)
{
    QStringList loggedOut;
    QString kept;
    {
        KestroServerProcess server(m_dir.path());
        server.start(serverArguments());
        ASSERT_TRUE(server.waitForOutput(boundLine())) << server.output().toStdString();
        kept = logIn();
        for (int i = 0; i < 3; ++i) {
            loggedOut.append(logIn());
            ASSERT_FALSE(loggedOut.last().isEmpty());
        }
        ASSERT_FALSE(kept.isEmpty());
        // The three logouts at once; the kill follows the last answer.
        std::vector<std::unique_ptr<QProcess>> logouts;
        for (const QString &session : std::as_const(loggedOut)) {
            auto curl = std::make_unique<QProcess>();
            curl->start(QStringLiteral(KESTRO_CURL_TOOL),
                        {QStringLiteral("-sk"), QStringLiteral("--max-time"), QStringLiteral("30"),
                         QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-w"),
                         QStringLiteral("%{http_code}"), QStringLiteral("-X"), QStringLiteral("POST"),
                         QStringLiteral("--cookie"), QStringLiteral("KestroUserSessionId=") + session,
                         QStringLiteral("https://127.0.0.1:%1/api/v1/logout").arg(m_port)});
            logouts.push_back(std::move(curl));
        }
        for (const auto &curl : logouts) {
            ASSERT_TRUE(curl->waitForFinished(40000));
        }
        server.sendSignal(SIGKILL);
        EXPECT_EQ(server.waitForExit(), -1000);
        for (const auto &curl : logouts) {
            EXPECT_EQ(curl->readAllStandardOutput(), "200");
        }
    }

    KestroServerProcess restarted(m_dir.path());
    restarted.start(serverArguments());
    ASSERT_TRUE(restarted.waitForOutput(boundLine())) << restarted.output().toStdString();
    EXPECT_EQ(statusWithSession(QStringLiteral("GET"), QStringLiteral("/api/v1/status"), kept), 200)
        << "a session not logged out comes back";
    for (const QString &session : std::as_const(loggedOut)) {
        EXPECT_EQ(statusWithSession(QStringLiteral("GET"), QStringLiteral("/api/v1/status"), session), 401);
    }
}

} // namespace
