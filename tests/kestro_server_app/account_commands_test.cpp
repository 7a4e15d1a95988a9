// The account commands of the command line, run by the real program: a
// refused one ends the program before it listens, with its reason on standard
// error and exit code 1, and leaves the database file as it was, byte for
// byte; a password change ends what the user could still get in with, across
// restarts.

#include "kestro_server_process.h"
#include "socket_ask.h"

#include "qstring_printer.h"
#include "sqlite_tool_query.h"

#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/handshake_response.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/session/renew_web_api_access_token_request.h"
#include "client_server_protocol/session/renew_web_api_access_token_response.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

using kestro_server_app_test::KestroServerProcess;
using kestro_server_app_test::ask;

// Each test runs the real server program in its own temporary folder, with storage under "data",
// listening on a free loopback port picked in SetUp.
class AccountCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_port = kestro_server_app_test::freeLoopbackPort();
        // The database file that query and fileBytes read directly, normally while no server
        // process is running.
        m_databasePath = m_dir.filePath(QStringLiteral("data/kestro_server_database_v9.db"));
    }

    // Every run gets the same listen address and storage folder; extra appends an account command
    // and its options.
    QStringList arguments(const QStringList &extra = {}) const
    {
        return QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(m_port),
                           QStringLiteral("--storage-dir"), QStringLiteral("data")}
            + extra;
    }

    // The line the program prints once it listens; start waits for it, and a refused command must
    // never print it.
    QString boundLine() const { return QStringLiteral("Successfully bound to 127.0.0.1:%1").arg(m_port); }

    // Starts the server, waits until it listens.
    void start(KestroServerProcess &server, const QStringList &extra = {})
    {
        server.start(arguments(extra));
        // Without this wait, requests could reach the port before the server listens.
        ASSERT_TRUE(server.waitForOutput(boundLine())) << server.output().toStdString();
    }

    static void stop(KestroServerProcess &server)
    {
        // SIGTERM asks for an orderly stop, which is expected to end with code 0; what the stop
        // writes is checked later from the database.
        server.sendSignal(SIGTERM);
        EXPECT_EQ(server.waitForExit(), 0) << server.output().toStdString();
    }

    // The HTTP status of a web API request with these credentials.
    int webStatus(const QString &path, const QStringList &credentials, const QByteArray &body = QByteArray(),
                  QJsonObject *reply = nullptr) const
    {
        // -s silences progress and -k skips checking the server's certificate. -w prints a newline
        // and then the status code after the body, so the status is always the last line.
        QStringList curlArguments{QStringLiteral("-sk"), QStringLiteral("--max-time"), QStringLiteral("30"),
                                  QStringLiteral("-w"), QStringLiteral("\n%{http_code}")};
        curlArguments += credentials;
        if (!body.isEmpty()) {
            curlArguments += {QStringLiteral("--data-binary"), QString::fromUtf8(body)};
        }
        curlArguments.append(QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path));
        QProcess curl;
        curl.start(QStringLiteral(KESTRO_CURL_TOOL), curlArguments);
        EXPECT_TRUE(curl.waitForFinished(40000));
        const QByteArray out = curl.readAllStandardOutput();
        // Split at the last newline: "{...}\n200" gives the body "{...}" and the status 200.
        const qsizetype cut = out.lastIndexOf('\n');
        if (reply) {
            *reply = QJsonDocument::fromJson(out.left(cut)).object();
        }
        // If curl produced no status, the text is not a number and the result is 0, which fails
        // any status expectation.
        return out.mid(cut + 1).toInt();
    }

    static QStringList bearer(const QString &hex)
    {
        // Sends a session id or an access token, both written in hexadecimal.
        return {QStringLiteral("-H"), QStringLiteral("Authorization: Bearer ") + hex};
    }

    // A web session of the user: its id in hexadecimal.
    QString webLogin(const QString &userName, const QString &password) const
    {
        QJsonObject reply;
        const QByteArray body = QStringLiteral("{\"userName\":\"%1\",\"password\":\"%2\"}").arg(userName, password).toUtf8();
        EXPECT_EQ(webStatus(QStringLiteral("/api/v1/login"), {}, body, &reply), 200);
        // Empty if the reply has no such field, which the callers' checks then catch.
        return reply.value(QStringLiteral("userSessionId")).toString();
    }

    // A protocol connection logged in as the user; null on failure.
    std::unique_ptr<QSslSocket> protocolLogin(const QString &userName, const QString &password, ClientType clientType,
                                              const QString &deviceToken) const
    {
        namespace csp = client_server_protocol;
        auto socket = std::make_unique<QSslSocket>();
        // The peer certificate is not checked, as curl's -k does for web requests.
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
        // The handshake must succeed before a login is sent; a failure at either step gives null.
        if (!socket->waitForEncrypted(30000)
            || !ask<csp::HandshakeResponse>(socket.get(), csp::HandshakeRequest(1, 21, HostPort(), {}),
                                            csp::NetworkMessageType::HandshakeResponse)) {
            return nullptr;
        }
        const auto login = ask<csp::LoginResponse>(
            socket.get(), csp::LoginRequest(2, userName, password, clientType, deviceToken, false),
            csp::NetworkMessageType::LoginResponse);
        // No reply, or any status other than Success, gives null.
        if (!login || login->status() != LoginResponseStatus::Success) {
            return nullptr;
        }
        // The connection stays open for the caller and closes when the returned pointer is
        // destroyed.
        return socket;
    }

    QStringList query(const QString &sql) const { return sqliteToolQuery(m_databasePath, sql); }

    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    QStringList storageEntries() const
    {
        // Hidden entries are included so that any new file in storage, hidden or not, changes the
        // list.
        return QDir(m_dir.filePath(QStringLiteral("data"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir m_dir;
    quint16 m_port = 0;
    QString m_databasePath;
};

TEST_F(AccountCommandsTest, RefusedCommandEndsBeforeListeningWithItsReasonAndChangesNothing)
{
    // A first start over a new directory, refused: the directory is not left behind.
    {
        // Separate channels so that standard error can be read apart from the normal output.
        KestroServerProcess server(m_dir.path(), QProcess::SeparateChannels);
        server.start(arguments({QStringLiteral("--create-admin"), QStringLiteral("--username"), QStringLiteral("a b"),
                                QStringLiteral("--password"), QStringLiteral("Secret-42")}));
        EXPECT_EQ(server.waitForExit(), 1);
        EXPECT_TRUE(server.standardError().contains(
            QStringLiteral("Failed to create user with admin rights. A user name may not contain spaces")));
        EXPECT_FALSE(server.output().contains(boundLine())) << server.output().toStdString();
        // On a first start the refused command must not even leave the storage folder behind.
        EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("data"))));
    }

    {
        // A normal start and stop create the database and its users, and write the snapshot
        // checked below.
        KestroServerProcess first(m_dir.path());
        start(first);
        stop(first);
    }
    const QStringList usersBefore = query(QStringLiteral("SELECT USER_ID, USER_NAME, PASSWORD_HASH FROM USER"));
    const QStringList entriesBefore = storageEntries();
    // The stop left a snapshot of the message cache, which a start reads and
    // deletes: a refused command must not even do that.
    ASSERT_EQ(query(QStringLiteral("SELECT count(*) FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = 2")),
              QStringList{QStringLiteral("1")});
    // Captured after the stop, so any write by a refused run, even deleting the snapshot, shows up
    // as a byte difference.
    const QByteArray databaseBefore = fileBytes(m_databasePath);
    // The new database already holds three users; "admin" and "bob" exist, since the cases below
    // are refused only for the reasons they name.
    ASSERT_EQ(usersBefore.size(), 3);

    struct Case
    {
        QStringList command;
        QString reason;
    };
    const auto account = [](const char *command, const char *userName, const char *password) {
        return QStringList{QLatin1String(command), QStringLiteral("--username"), QLatin1String(userName),
                           QStringLiteral("--password"), QLatin1String(password)};
    };
    // Each case is refused for exactly one reason: a space in the name, a taken name, a space in
    // the password, an unknown user, or a space in the new password.
    const QList<Case> cases = {
        {account("--create-admin", "a b", "Secret-42"),
         QStringLiteral("Failed to create user with admin rights. A user name may not contain spaces")},
        {account("--create-admin", "admin", "Secret-42"),
         QStringLiteral("Failed to create user with admin rights. The \"admin\" username is already taken")},
        {account("--create-admin", "root", "Secret 42"),
         QStringLiteral("Failed to create user with admin rights. A password may not contain spaces")},
        {account("--change-password", "nosuch", "Secret-42"), QStringLiteral("User with username: nosuch not found.")},
        {account("--change-password", "bob", "new pass"),
         QStringLiteral("Failed to update user password. A password may not contain spaces")},
    };
    // A new process per case, each compared against the same state captured before the loop.
    for (const Case &c : cases) {
        KestroServerProcess server(m_dir.path(), QProcess::SeparateChannels);
        server.start(arguments(c.command));
        EXPECT_EQ(server.waitForExit(), 1) << c.reason.toStdString();
        const QString errors = server.standardError();
        EXPECT_TRUE(errors.contains(c.reason)) << errors.toStdString();
        EXPECT_FALSE(server.output().contains(boundLine())) << c.reason.toStdString();
        EXPECT_EQ(storageEntries(), entriesBefore) << c.reason.toStdString();
        EXPECT_TRUE(fileBytes(m_databasePath) == databaseBefore) << "database changed: " << c.reason.toStdString();
    }
    // The users are checked once more through SQL, on top of the byte comparison.
    EXPECT_EQ(query(QStringLiteral("SELECT USER_ID, USER_NAME, PASSWORD_HASH FROM USER")), usersBefore);
}

TEST_F(AccountCommandsTest, PasswordChangeEndsTheUsersSessionsAndTokenAcrossRestarts)
{
    namespace csp = client_server_protocol;
    QString bobWeb;
    QString aliceWeb;
    QString bobToken;
    {
        KestroServerProcess server(m_dir.path());
        start(server);
        bobWeb = webLogin(QStringLiteral("bob"), QStringLiteral("qzx"));
        aliceWeb = webLogin(QStringLiteral("alice"), QStringLiteral("tarvy"));
        // A session id is 64 hexadecimal characters, i.e. 32 bytes.
        ASSERT_EQ(bobWeb.size(), 64);

        // A mobile session of bob's, kept for restarts, and an access token
        // the administrator gives him.
        ASSERT_NE(protocolLogin(QStringLiteral("bob"), QStringLiteral("qzx"), ClientType::Android,
                                QStringLiteral("device-token-1")),
                  nullptr);
        // Read while the server runs; the administrator needs bob's id to renew his token.
        const qint64 bobId = query(QStringLiteral("SELECT USER_ID FROM USER WHERE USER_NAME = 'bob'")).value(0).toLongLong();
        const auto admin =
            protocolLogin(QStringLiteral("admin"), QStringLiteral("pomsu"), ClientType::Windows, QString());
        ASSERT_NE(admin, nullptr);
        // The administrator renews the web API access token for bob, given by his id.
        const auto renewed = ask<csp::RenewWebApiAccessTokenResponse>(
            admin.get(), csp::RenewWebApiAccessTokenRequest(3, bobId, 0),
            csp::NetworkMessageType::RenewWebApiAccessTokenResponse);
        ASSERT_NE(renewed, nullptr);
        // Written in hexadecimal so it can go into the Bearer header like a session id.
        bobToken = QString::fromLatin1(renewed->webApiAccessToken().toHex());
        ASSERT_FALSE(bobToken.isEmpty());

        // All three credentials are accepted before the change.
        for (const QString &credential : {bobWeb, bobToken, aliceWeb}) {
            EXPECT_EQ(webStatus(QStringLiteral("/api/v1/status"), bearer(credential)), 200);
        }
        stop(server);
    }
    // Two stored sessions for bob after the stop: the web one and the mobile one, kept although
    // its connection closed at the end of the ASSERT statement.
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM USER_SESSION_SNAPSHOT S JOIN USER U USING (USER_ID) "
                                   "WHERE U.USER_NAME = 'bob'")),
              QStringList{QStringLiteral("2")});

    {
        KestroServerProcess change(m_dir.path());
        // An accepted command goes on to listen, so start waits for the bound line as usual.
        start(change, {QStringLiteral("--change-password"), QStringLiteral("--username"), QStringLiteral("bob"),
                       QStringLiteral("--password"), QStringLiteral("Replace-me-3")});
        // The count 2 matches the two snapshots found above.
        EXPECT_TRUE(change.output().contains(
            QStringLiteral("Ended 2 stored session(s) of user bob and revoked its web API access token.")))
            << change.output().toStdString();
        // Bob's web session is refused in the same run that changed his password.
        EXPECT_EQ(webStatus(QStringLiteral("/api/v1/status"), bearer(bobWeb)), 401);
        stop(change);
    }

    // Another restart brings none of it back; alice's session is untouched.
    KestroServerProcess restarted(m_dir.path());
    start(restarted);
    // Restarting does not restore bob's session, since its snapshot is gone.
    EXPECT_EQ(webStatus(QStringLiteral("/api/v1/status"), bearer(bobWeb)), 401);
    // The revoked token is refused as well.
    EXPECT_EQ(webStatus(QStringLiteral("/api/v1/status"), bearer(bobToken)), 401);
    EXPECT_EQ(webStatus(QStringLiteral("/api/v1/status"), bearer(aliceWeb)), 200);
    // Basic credentials with the new password are accepted.
    EXPECT_EQ(webStatus(QStringLiteral("/api/v1/status"), {QStringLiteral("-u"), QStringLiteral("bob:Replace-me-3")}),
              200);
    stop(restarted);
    // After the last stop none of bob's sessions is stored, so no later start can bring them back.
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM USER_SESSION_SNAPSHOT S JOIN USER U USING (USER_ID) "
                                   "WHERE U.USER_NAME = 'bob'")),
              QStringList{QStringLiteral("0")});
}

} // namespace
