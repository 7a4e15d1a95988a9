// The real program with a test-data configuration: a configuration that is
// missing, unreadable or not JSON ends the start with exit code 1, and while
// the filler writes its batches the server keeps answering binary and web
// clients.

#include "kestro_server_process.h"
#include "socket_ask.h"

#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/handshake_response.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"

#include "qstring_printer.h"
#include "sqlite_tool_query.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslSocket>

#include <gtest/gtest.h>

#include <ostream>

#include <csignal>
#include <memory>

namespace {

using kestro_server_app_test::KestroServerProcess;
using kestro_server_app_test::ask;

struct BrokenConfigCase
{
    const char *name;
    // Makes the configuration at the path.
    void (*make)(const QString &path);
    // The critical line, %1 standing for the quoted configuration path.
    const char *line;
    bool namesConfigPath;
};

// Test names print the case name.
void PrintTo(const BrokenConfigCase &c, std::ostream *os)
{
    *os << c.name;
}

void makeNothing(const QString &) {}

void makeFolder(const QString &path)
{
    QDir().mkpath(path);
}

void makeBadJson(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("{\"total_number_of_users\": 3,");
    }
}

const BrokenConfigCase kBrokenConfigCases[] = {
    {"Missing", makeNothing, "Test data filler config not found: \"%1\"", true},
    {"Unreadable", makeFolder, "Cannot read config file: \"%1\"", true},
    {"NotJson", makeBadJson, "Json parse error: ", false},
};

class TestDataFillerBrokenConfig : public testing::TestWithParam<BrokenConfigCase>
{
};

TEST_P(TestDataFillerBrokenConfig, EndsTheStartWithExitCodeOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString configPath = dir.filePath(QStringLiteral("config.json"));
    GetParam().make(configPath);

    KestroServerProcess server(dir.path());
    server.start({QStringLiteral("--listen"),
                  QStringLiteral("127.0.0.1:%1").arg(kestro_server_app_test::freeLoopbackPort()),
                  QStringLiteral("--storage-dir"), QStringLiteral("data"), QStringLiteral("--test-data-filler-config"),
                  QStringLiteral("config.json")});
    EXPECT_EQ(server.waitForExit(), 1) << server.output().toStdString();
    QString line = QString::fromLatin1(GetParam().line);
    if (line.contains(QStringLiteral("%1"))) {
        line = line.arg(GetParam().namesConfigPath ? configPath : dir.path());
    }
    EXPECT_TRUE(server.output().contains(QStringLiteral("CRITICAL"))) << server.output().toStdString();
    EXPECT_TRUE(server.output().contains(line)) << line.toStdString() << "\n" << server.output().toStdString();
    EXPECT_FALSE(server.output().contains(QStringLiteral("### Creating users...")));
    // Refused before the storage directory was made.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("data"))));
}

INSTANTIATE_TEST_SUITE_P(Cases, TestDataFillerBrokenConfig, testing::ValuesIn(kBrokenConfigCases),
                         [](const testing::TestParamInfo<BrokenConfigCase> &info) { return info.param.name; });

// The repository's configuration, the one the operator guide starts with,
// fills a new database completely and without a complaint.
TEST(TestDataFillerProcess, RepositoryConfigurationFillsTheDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    KestroServerProcess server(dir.path());
    server.start({QStringLiteral("--listen"),
                  QStringLiteral("127.0.0.1:%1").arg(kestro_server_app_test::freeLoopbackPort()),
                  QStringLiteral("--storage-dir"), QStringLiteral("demo-data"),
                  QStringLiteral("--test-data-filler-config"), QStringLiteral(KESTRO_TEST_DATA_CONFIG)});
    ASSERT_TRUE(server.waitForOutput(QStringLiteral("*** DONE ***"), 240000)) << server.output().right(3000).toStdString();
    server.sendSignal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0);
    EXPECT_FALSE(server.output().contains(QStringLiteral(" CRITICAL "))) << server.output().toStdString();

    const QString database = dir.filePath(QStringLiteral("demo-data/kestro_server_database_v9.db"));
    EXPECT_EQ(sqliteToolQuery(database, QStringLiteral("SELECT count(*), sum(IS_ADMIN) FROM USER")),
              QStringList{QStringLiteral("51|1")});
    EXPECT_EQ(sqliteToolQuery(database, QStringLiteral("SELECT count(*) FROM USER_PICTURE")),
              QStringList{QStringLiteral("50")});
    // Every file of the attachment folder and its subfolder, none of the folders.
    EXPECT_EQ(sqliteToolQuery(database, QStringLiteral("SELECT count(*), count(DISTINCT FILE_NAME) FROM ATTACHMENT")),
              QStringList{QStringLiteral("200|4")});
}

// A configuration far larger than the test waits for: the filler is still
// writing messages when the clients are answered, and the server quits in the
// middle of it.
TEST(TestDataFillerProcess, ClientsAreServedBetweenBatches)
{
    namespace csp = client_server_protocol;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("texts"))));
    QFile texts(dir.filePath(QStringLiteral("texts/lines.txt")));
    ASSERT_TRUE(texts.open(QIODevice::WriteOnly));
    texts.write("one\ntwo\nthree\n");
    texts.close();
    QFile config(dir.filePath(QStringLiteral("config.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(R"({"texts_dirs": ["texts"], "total_number_of_users": 3, "number_of_private_rooms_per_user": 2,
                     "total_number_of_text_messages": 100000000})");
    config.close();

    const quint16 port = kestro_server_app_test::freeLoopbackPort();
    KestroServerProcess server(dir.path());
    server.start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("--storage-dir"),
                  QStringLiteral("data"), QStringLiteral("--test-data-filler-config"), QStringLiteral("config.json")});
    ASSERT_TRUE(server.waitForOutput(QStringLiteral("### Creating text messages..."))) << server.output().toStdString();
    ASSERT_TRUE(server.waitForOutput(QStringLiteral("text messages created;"))) << server.output().toStdString();

    // The binary protocol: the administrator logs in with its test password.
    QSslSocket client;
    client.setPeerVerifyMode(QSslSocket::VerifyNone);
    client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(client.waitForEncrypted(30000)) << client.errorString().toStdString();
    const auto handshake = ask<csp::HandshakeResponse>(&client, csp::HandshakeRequest(1, 21, HostPort(), {}),
                                                             csp::NetworkMessageType::HandshakeResponse);
    ASSERT_NE(handshake, nullptr);
    const auto login = ask<csp::LoginResponse>(
        &client,
        csp::LoginRequest(2, QStringLiteral("admin"), QStringLiteral("admin-pass"), ClientType::Windows, {}, false),
        csp::NetworkMessageType::LoginResponse);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->status(), LoginResponseStatus::Success);

    // The web front answers too: a JSON reply, here the refusal of a request
    // without credentials.
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-sk"), QStringLiteral("--max-time"), QStringLiteral("30"),
                                        QStringLiteral("-w"), QStringLiteral("\n%{http_code}"),
                                        QStringLiteral("https://127.0.0.1:%1/api/v1/status").arg(port)});
    ASSERT_TRUE(curl.waitForFinished(40000));
    const QByteArray reply = curl.readAllStandardOutput();
    const qsizetype cut = reply.lastIndexOf('\n');
    const int httpStatus = reply.mid(cut + 1).toInt();
    EXPECT_GE(httpStatus, 400) << reply.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(reply.left(cut)).object().value(QStringLiteral("httpStatusCode")).toInt(),
              httpStatus)
        << reply.toStdString();

    // All of it while the filler was still at work.
    const QString output = server.output();
    EXPECT_FALSE(output.contains(QStringLiteral("*** DONE ***")));
    const QRegularExpression progress(
        QStringLiteral("(\\d+) \\(\\d+\\.\\d\\d%\\) text messages created; \\d+/sec"));
    EXPECT_TRUE(progress.match(output).hasMatch()) << output.right(2000).toStdString();

    server.sendSignal(SIGTERM);
    EXPECT_EQ(server.waitForExit(), 0) << server.output().right(2000).toStdString();
    EXPECT_FALSE(server.output().contains(QStringLiteral("admin-pass")));
}

} // namespace
