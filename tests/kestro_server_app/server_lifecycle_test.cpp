// Start-up and shutdown of the real program over a storage directory in a
// temporary folder: listening, quitting on SIGTERM and SIGINT, the database
// lock, start-up failures and the first data of a new database.

#include "kestro_server_process.h"
#include "socket_ask.h"

#include "qstring_printer.h"
#include "sqlite_tool_query.h"

#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/handshake_response.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

using kestro_server_app_test::KestroServerProcess;
using kestro_server_app_test::ask;

// Each test gets its own temporary directory, and SetUp derives the storage, database and lock
// paths inside it from the relative --storage-dir data that serverArguments passes, so the paths
// match only while that argument stays "data".
class ServerLifecycleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp stops the test before its body runs, so no server is started
        // over a directory that could not be made.
        ASSERT_TRUE(m_dir.isValid());
        m_storageDir = m_dir.filePath(QStringLiteral("data"));
        m_databasePath = m_storageDir + QStringLiteral("/kestro_server_database_v9.db");
        // The lock file sits next to the database under the same name plus ".lock"; the tests read
        // its presence as "some server holds this database" and its absence as "released".
        m_lockPath = m_databasePath + QStringLiteral(".lock");
    }

    QStringList serverArguments(quint16 port, const QStringList &extra = {}) const
    {
        return QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port),
                           QStringLiteral("--storage-dir"), QStringLiteral("data")}
            + extra;
    }

    // The tests wait for this exact text as the sign that the listener is bound, so it must match
    // the server's output, port included.
    static QString boundLine(quint16 port)
    {
        return QStringLiteral("Successfully bound to 127.0.0.1:%1").arg(port);
    }

    // True only when a plain TCP connect to loopback completes within 5 seconds; a refused or
    // timed-out connect gives false, and the socket closes again when it leaves scope.
    static bool accepts(quint16 port)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(5000);
    }

    // Rows come back as strings, and the expectations below, such as "root|1|0", compare whole
    // rows with columns joined by "|".
    QStringList query(const QString &sql) const { return sqliteToolQuery(m_databasePath, sql); }

    QTemporaryDir m_dir;
    QString m_storageDir;
    QString m_databasePath;
    QString m_lockPath;
};

// The second server is started while the first still runs, so it meets a held lock rather than a
// stale one.
TEST_F(ServerLifecycleTest, RunsUntilSignalledAndRefusesASecondInstance)
{
    const quint16 port = kestro_server_app_test::freeLoopbackPort();
    KestroServerProcess first(m_dir.path());
    // One dash works like two.
    first.start({QStringLiteral("-listen"), QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("-storage-dir"),
                 QStringLiteral("data")});
    ASSERT_TRUE(first.waitForOutput(boundLine(port))) << first.output().toStdString();
    EXPECT_TRUE(first.output().contains(QStringLiteral("Starting Kestro Server...")));
    EXPECT_TRUE(first.output().contains(QStringLiteral("Version: 2.6.1.25081917")));
    // A new directory has no database yet, so this line must be absent on the first start and
    // present on the restart below.
    EXPECT_FALSE(first.output().contains(QStringLiteral("Using existing database: ")));
    EXPECT_TRUE(QFileInfo::exists(m_lockPath));
    EXPECT_TRUE(accepts(port));

    // A second server on the same directory stops before opening anything.
    const quint16 secondPort = kestro_server_app_test::freeLoopbackPort();
    KestroServerProcess second(m_dir.path());
    second.start(serverArguments(secondPort));
    // Exit code 1 and no listening line mean the lock is checked before the port is bound; accepts
    // below confirms nothing answers on the second port.
    EXPECT_EQ(second.waitForExit(), 1);
    EXPECT_TRUE(second.output().contains(QStringLiteral("Database is locked by another process."))) << second.output().toStdString();
    EXPECT_FALSE(second.output().contains(QStringLiteral("Starting listening")));
    EXPECT_FALSE(accepts(secondPort));
    // The refused instance must not remove a lock it does not own; the first server still holds it
    // here.
    EXPECT_TRUE(QFileInfo::exists(m_lockPath));

    first.sendSignal(SIGTERM);
    EXPECT_EQ(first.waitForExit(), 0);
    EXPECT_TRUE(first.output().contains(QStringLiteral("Quitting...")));
    // A clean stop releases the lock, which is what lets the restart below start at all.
    EXPECT_FALSE(QFileInfo::exists(m_lockPath));
    // The storage cache left its snapshot in the database.
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM LOCAL_DATA_ITEM")), QStringList({QStringLiteral("1")}));

    // A restart uses the database it finds, and SIGINT quits like SIGTERM.
    KestroServerProcess restarted(m_dir.path());
    // The first port is reused because the stopped server no longer listens on it.
    restarted.start(serverArguments(port));
    ASSERT_TRUE(restarted.waitForOutput(boundLine(port))) << restarted.output().toStdString();
    // The line names the absolute database path, m_databasePath, not the relative "data" given on
    // the command line.
    EXPECT_TRUE(restarted.output().contains(QStringLiteral("Using existing database: ") + m_databasePath))
        << restarted.output().toStdString();
    restarted.sendSignal(SIGINT);
    EXPECT_EQ(restarted.waitForExit(), 0);
    EXPECT_FALSE(QFileInfo::exists(m_lockPath));
    // Three users after two starts without --create-admin; compare
    // CreateAdminCommandSuppressesTheBuiltInData, where only one user exists.
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM USER")), QStringList({QStringLiteral("3")}));
}

TEST_F(ServerLifecycleTest, StaleLockFileOfAnEndedProcessIsTakenOver)
{
    ASSERT_TRUE(QDir().mkpath(m_storageDir));
    QFile lock(m_lockPath);
    // Opening for writing creates the storage directory's lock file before any server runs, so the
    // server finds it already there.
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // A process id that does not run, as QLockFile writes it.
    lock.write("999999999\nkestro_server\nnowhere\n");
    lock.close();

    const quint16 port = kestro_server_app_test::freeLoopbackPort();
    KestroServerProcess server(m_dir.path());
    server.start(serverArguments(port));
    ASSERT_TRUE(server.waitForOutput(boundLine(port))) << server.output().toStdString();
    server.sendSignal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0);
    // The server both started and released the lock, so the stale file did not block it and was
    // not left behind.
    EXPECT_FALSE(QFileInfo::exists(m_lockPath));
}

TEST_F(ServerLifecycleTest, BusyPortEndsTheProcessWithMinusOne)
{
    QTcpServer occupant;
    // Port 0 lets the system pick a free port, which this socket then holds for the whole test.
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    KestroServerProcess server(m_dir.path());
    server.start(serverArguments(occupant.serverPort()));
    // 255 is -1 as seen in an 8-bit process exit status: -1 & 0xff = 255.
    EXPECT_EQ(server.waitForExit(), 255);
    EXPECT_TRUE(server.output().contains(QStringLiteral("Cannot listen on"))) << server.output().toStdString();
}

TEST_F(ServerLifecycleTest, UnopenableDatabaseEndsWithExitCodeOneAndReleasesTheLock)
{
    // The database path is taken by a directory.
    ASSERT_TRUE(QDir().mkpath(m_databasePath));
    const quint16 port = kestro_server_app_test::freeLoopbackPort();
    KestroServerProcess server(m_dir.path());
    server.start(serverArguments(port));
    EXPECT_EQ(server.waitForExit(), 1);
    EXPECT_TRUE(server.output().contains(QStringLiteral("StorageException at "))) << server.output().toStdString();
    EXPECT_FALSE(server.output().contains(QStringLiteral("Starting listening")));
    // The lock is released even on this failure path, so a later start is not blocked.
    EXPECT_FALSE(QFileInfo::exists(m_lockPath));
}

TEST_F(ServerLifecycleTest, StorageDirectoryThatCannotBeCreatedEndsWithExitCodeOne)
{
    // A file stands where the storage directory's parent should be.
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    KestroServerProcess server(m_dir.path());
    server.start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(kestro_server_app_test::freeLoopbackPort()),
                  QStringLiteral("--storage-dir"), QStringLiteral("file/inner/data")});
    EXPECT_EQ(server.waitForExit(), 1);
    EXPECT_TRUE(server.output().contains(QStringLiteral("Cannot create storage folder:"))) << server.output().toStdString();
}

TEST_F(ServerLifecycleTest, CreateAdminCommandSuppressesTheBuiltInData)
{
    const quint16 port = kestro_server_app_test::freeLoopbackPort();
    const QStringList createRoot = {QStringLiteral("--create-admin"), QStringLiteral("--username"),
                                    QStringLiteral("root"), QStringLiteral("--password"), QStringLiteral("Secret-42")};
    KestroServerProcess server(m_dir.path());
    // The extra arguments are appended after --listen and --storage-dir, so the command runs and
    // the server then goes on to bind.
    server.start(serverArguments(port, createRoot));
    ASSERT_TRUE(server.waitForOutput(boundLine(port))) << server.output().toStdString();
    EXPECT_TRUE(server.output().contains(QStringLiteral("Admin account created. Username: root")));
    // The password given on the command line must never appear in the output.
    EXPECT_FALSE(server.output().contains(QStringLiteral("Secret-42")));
    server.sendSignal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0);
    // The room count is a subquery repeated on each USER row; a single row "root|1|0" means
    // exactly one user, an administrator, and no rooms.
    EXPECT_EQ(query(QStringLiteral("SELECT USER_NAME, IS_ADMIN, (SELECT count(*) FROM ROOM) FROM USER")),
              QStringList({QStringLiteral("root|1|0")}));

    // The same command again: the name is taken, and the start ends there.
    KestroServerProcess again(m_dir.path());
    again.start(serverArguments(port, createRoot));
    // Exit code 1 before binding: the duplicate name ends the start, and the next check confirms
    // the bound line never appeared.
    EXPECT_EQ(again.waitForExit(), 1);
    EXPECT_TRUE(again.output().contains(QStringLiteral("Failed to create user with admin rights. ")));
    EXPECT_FALSE(again.output().contains(boundLine(port)));

    // An unknown user for a password change: refused the same way.
    KestroServerProcess change(m_dir.path());
    change.start(serverArguments(port, {QStringLiteral("--change-password"), QStringLiteral("--username"),
                                        QStringLiteral("nobody"), QStringLiteral("--password"),
                                        QStringLiteral("Other-42")}));
    EXPECT_EQ(change.waitForExit(), 1);
    EXPECT_TRUE(change.output().contains(QStringLiteral("User with username: nobody not found.")));
    EXPECT_FALSE(change.output().contains(boundLine(port)));
    // Both refused commands left the user table as it was, with only root.
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM USER")), QStringList({QStringLiteral("1")}));
}

} // namespace

// The program serves the binary protocol: a TLS client hand-shakes and the
// administrator created on the command line logs in.
TEST_F(ServerLifecycleTest, AdministratorLogsInOverTls)
{
    namespace csp = client_server_protocol;
    const quint16 port = kestro_server_app_test::freeLoopbackPort();
    KestroServerProcess server(m_dir.path());
    server.start(serverArguments(port, {QStringLiteral("--create-admin"), QStringLiteral("--username"),
                                        QStringLiteral("root"), QStringLiteral("--password"),
                                        QStringLiteral("Secret-42")}));
    ASSERT_TRUE(server.waitForOutput(boundLine(port))) << server.output().toStdString();

    QSslSocket client;
    // The peer certificate is not checked, so the TLS handshake completes whatever certificate the
    // server presents.
    client.setPeerVerifyMode(QSslSocket::VerifyNone);
    client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(client.waitForEncrypted(30000)) << client.errorString().toStdString();

    const auto handshake = ask<csp::HandshakeResponse>(&client, csp::HandshakeRequest(1, 21, HostPort(), {}),
                                                       csp::NetworkMessageType::HandshakeResponse);
    ASSERT_NE(handshake, nullptr) << server.output().toStdString();
    // An error equal to a default-constructed ResponseError is how success is read here.
    EXPECT_EQ(handshake->error(), csp::ResponseError()) << handshake->toString().toStdString();
    EXPECT_EQ(handshake->kestroServerId().size(), 16);

    const auto wrong = ask<csp::LoginResponse>(
        &client, csp::LoginRequest(2, QStringLiteral("root"), QStringLiteral("wrong"), ClientType::Windows, {}, false),
        csp::NetworkMessageType::LoginResponse);
    ASSERT_NE(wrong, nullptr);
    // A wrong password is answered with a status, not a dropped connection: the next request goes
    // over the same socket.
    EXPECT_EQ(wrong->status(), LoginResponseStatus::InvalidPasswordError);

    const auto login = ask<csp::LoginResponse>(
        &client,
        csp::LoginRequest(3, QStringLiteral("root"), QStringLiteral("Secret-42"), ClientType::Windows, {}, false),
        csp::NetworkMessageType::LoginResponse);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->status(), LoginResponseStatus::Success);
    // 32 bytes here; written as hex that would be 64 characters, the length the web login's
    // session id is checked for.
    EXPECT_EQ(login->userSessionId().size(), 32);

    server.sendSignal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0) << server.output().toStdString();
    // The password must not be logged, even after a successful login.
    EXPECT_FALSE(server.output().contains(QStringLiteral("Secret-42")));
}

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>

// The program's web front: over HTTPS on the same port, the administrator logs
// in with curl and the status route answers through the session cookie.
TEST_F(ServerLifecycleTest, WebStatusRouteAnswersOverHttps)
{
    const quint16 port = kestro_server_app_test::freeLoopbackPort();
    KestroServerProcess server(m_dir.path());
    server.start(serverArguments(port, {QStringLiteral("--create-admin"), QStringLiteral("--username"),
                                        QStringLiteral("root"), QStringLiteral("--password"),
                                        QStringLiteral("Secret-42")}));
    ASSERT_TRUE(server.waitForOutput(boundLine(port))) << server.output().toStdString();

    // The same file is read with -b and written with -c, so the session cookie set by the login
    // call is sent again on the status call.
    const QString cookieJar = m_dir.filePath(QStringLiteral("cookies.txt"));
    const auto runCurl = [&](const QString &path, const QStringList &extra) {
        QProcess curl;
        // This runs whatever "curl" the PATH finds.
        curl.start(QStringLiteral("curl"),
                   QStringList{QStringLiteral("-sk"), QStringLiteral("--max-time"), QStringLiteral("30"),
                               QStringLiteral("-b"), cookieJar, QStringLiteral("-c"), cookieJar,
                               QStringLiteral("-w"), QStringLiteral("\n%{http_code}")}
                       + extra + QStringList{QStringLiteral("https://127.0.0.1:%1%2").arg(port).arg(path)});
        // With --max-time 30, curl should end well before this 40-second wait.
        EXPECT_TRUE(curl.waitForFinished(40000));
        const QByteArray out = curl.readAllStandardOutput();
        // -w appends a newline and the status code after the body, so the last newline splits
        // them: for example, {"userId":1} followed by a newline and 200 gives status 200 and the
        // JSON object from the text before the cut.
        const qsizetype cut = out.lastIndexOf('\n');
        return std::pair{out.mid(cut + 1).toInt(), QJsonDocument::fromJson(out.left(cut)).object()};
    };

    const auto [loginStatus, login] =
        runCurl(QStringLiteral("/api/v1/login"),
                {QStringLiteral("--data-binary"), QStringLiteral("{\"userName\":\"root\",\"password\":\"Secret-42\"}")});
    // Without a 200 here there is no cookie in the jar, and every later check would fail for that
    // reason alone.
    ASSERT_EQ(loginStatus, 200) << server.output().toStdString();
    const QString sessionHex = login.value(QStringLiteral("userSessionId")).toString();
    EXPECT_EQ(sessionHex.size(), 64);

    const auto [status, body] = runCurl(QStringLiteral("/api/v1/status"), {});
    EXPECT_EQ(status, 200);
    // The status route resolves the cookie to the same user and session that the login returned.
    EXPECT_EQ(body.value(QStringLiteral("userId")).toInteger(), login.value(QStringLiteral("userId")).toInteger());
    EXPECT_EQ(body.value(QStringLiteral("userSessionId")).toString(), sessionHex);
    EXPECT_EQ(body.value(QStringLiteral("httpStatusCode")).toInt(), 200);

    server.sendSignal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0) << server.output().toStdString();
    // The session id is a credential, so the server's output must not contain it.
    EXPECT_FALSE(server.output().contains(sessionHex));
}

#include <QtCore/QDirIterator>
#include <QtCore/QProcessEnvironment>

// The start says once where its log goes, and nothing is made in the home
// directory for logs when they go elsewhere or nowhere.
TEST_F(ServerLifecycleTest, StartSaysOnceWhereTheLogGoesAndLeavesTheHomeAlone)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    // With XDG_DATA_HOME removed, any default data location is derived from HOME, here a fresh,
    // empty temporary directory, so anything the server writes there shows up below.
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    const QString logDir = m_dir.filePath(QStringLiteral("logs"));

    // Both runs share m_dir, so the second one starts over the database the first one left.
    for (bool toFiles : {true, false}) {
        const quint16 port = kestro_server_app_test::freeLoopbackPort();
        KestroServerProcess server(m_dir.path());
        server.setEnvironment(environment);
        server.start(serverArguments(port, toFiles ? QStringList{QStringLiteral("--log-dir"), logDir} : QStringList()));
        ASSERT_TRUE(server.waitForOutput(boundLine(port))) << server.output().toStdString();
        server.sendSignal(SIGTERM);
        EXPECT_EQ(server.waitForExit(), 0);

        const QString output = server.output();
        // Exactly one start-up line reports whether log files are written, whichever way it goes.
        EXPECT_EQ(output.count(QStringLiteral("Logs write to a log files are:")), 1) << output.toStdString();
        EXPECT_TRUE(output.contains(toFiles ? QStringLiteral("Logs write to a log files are: ENABLED")
                                            : QStringLiteral("Logs write to a log files are: DISABLED")));
        // The directory line appears only when files are written, and then names the --log-dir
        // path.
        EXPECT_EQ(output.count(QStringLiteral("Current Logs directory:")), toFiles ? 1 : 0) << output.toStdString();
        if (toFiles) {
            EXPECT_TRUE(output.contains(QStringLiteral("Current Logs directory: \"%1\"").arg(logDir)));
            // At least one .log file must really exist in the given directory, not just be
            // announced.
            EXPECT_FALSE(QDir(logDir).entryList({QStringLiteral("*.log")}, QDir::Files).isEmpty());
        }
        // Hidden entries and subdirectories are included, so any file or directory made anywhere
        // under the home makes hasNext true.
        QDirIterator made(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                          QDirIterator::Subdirectories);
        // The first entry found is printed, to show what was created.
        EXPECT_FALSE(made.hasNext()) << (toFiles ? "with --log-dir: " : "without: ")
                                     << (made.hasNext() ? made.next().toStdString() : std::string());
    }
}
