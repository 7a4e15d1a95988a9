// The README's first start and the operator guide's backup, done as an
// operator would, against the real program: the commands are read from the
// documents themselves, so a document that drifts from the program fails
// here. Only the port and the paths are changed to the test's own.

#include "kestro_server_process.h"

#include "qstring_printer.h"
#include "sqlite_tool_query.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using kestro_server_app_test::KestroServerProcess;

const QString kDocumentedAddress = QStringLiteral("127.0.0.1:7777");
const QString kBuiltInAccountsLine =
    QStringLiteral("This new database has the built-in accounts admin, bob and alice");

QString readDocument(const char *path)
{
    QFile file(QString::fromUtf8(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(file.readAll());
}

// The text of the section that starts with the heading, up to the next
// heading of the same level.
QString section(const QString &document, const QString &heading)
{
    const qsizetype start = document.indexOf(QLatin1Char('\n') + heading + QLatin1Char('\n'));
    if (start < 0) {
        return QString();
    }
    const QString level = heading.left(heading.indexOf(QLatin1Char(' ')) + 1);
    const qsizetype end = document.indexOf(QLatin1Char('\n') + level, start + heading.size() + 1);
    return document.mid(start, end < 0 ? -1 : end - start);
}

// The command lines of the section's code blocks (indented lines) that begin
// with the word, continuation lines joined.
QStringList commandLines(const QString &text, const QString &word)
{
    QStringList commands;
    QString pending;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("    "))) {
            pending.clear();
            continue;
        }
        QString command = line.trimmed();
        if (!pending.isEmpty()) {
            command = pending + QLatin1Char(' ') + command;
            pending.clear();
        } else if (!command.startsWith(word + QLatin1Char(' '))) {
            continue;
        }
        if (command.endsWith(QLatin1Char('\\'))) {
            pending = command.chopped(1).trimmed();
            continue;
        }
        commands.append(command);
    }
    return commands;
}

// The words of a command line as the shell splits them (quotes removed).
QStringList shellWords(const QString &commandLine)
{
    QProcess process;
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("for word in ") + commandLine
                                             + QStringLiteral("; do printf '%s\\0' \"$word\"; done")});
    EXPECT_TRUE(process.waitForFinished(30000));
    QStringList words = QString::fromUtf8(process.readAllStandardOutput()).split(QChar(0));
    words.removeLast();
    return words;
}

struct ShellResult
{
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// Runs a documented command line through the shell, as an operator would
// paste it, with its first word replaced by the tool's path.
ShellResult runDocumentedCommand(QString command, const QString &tool, const QString &workingDirectory)
{
    command.replace(0, command.indexOf(QLatin1Char(' ')), QLatin1Char('\'') + tool + QLatin1Char('\''));
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    EXPECT_TRUE(process.waitForFinished(60000)) << command.toStdString();
    ShellResult result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

class OperatorGuideTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_port = kestro_server_app_test::freeLoopbackPort();
        m_address = QStringLiteral("127.0.0.1:%1").arg(m_port);
    }

    // Starts the program as ./run.sh does (storage in ./data) with the extra
    // options; waits until it listens.
    void start(KestroServerProcess &server, const QStringList &extra = {})
    {
        server.start(QStringList{QStringLiteral("--listen"), m_address, QStringLiteral("--storage-dir"),
                                 QStringLiteral("data")}
                     + extra);
        ASSERT_TRUE(server.waitForOutput(QStringLiteral("Successfully bound to ") + m_address))
            << server.output().toStdString();
    }

    static void stop(KestroServerProcess &server)
    {
        server.sendSignal(SIGTERM);
        EXPECT_EQ(server.waitForExit(), 0) << server.output().toStdString();
    }

    ShellResult curl(const QString &documentedCommand)
    {
        QString command = documentedCommand;
        command.replace(kDocumentedAddress, m_address);
        return runDocumentedCommand(command, QStringLiteral(KESTRO_CURL_TOOL), m_dir.path());
    }

    QString databasePath() const { return m_dir.filePath(QStringLiteral("data/kestro_server_database_v9.db")); }

    QTemporaryDir m_dir;
    quint16 m_port = 0;
    QString m_address;
};

TEST_F(OperatorGuideTest, ReadmeFirstStartWorksAsWritten)
{
    const QString firstStart = section(readDocument(KESTRO_README), QStringLiteral("## First start"));
    ASSERT_FALSE(firstStart.isEmpty());
    const QStringList curlLines = commandLines(firstStart, QStringLiteral("curl"));
    ASSERT_EQ(curlLines.size(), 2) << curlLines.join(QLatin1Char('\n')).toStdString();
    const QString &loginLine = curlLines[0];
    const QString &roomsLine = curlLines[1];
    ASSERT_TRUE(loginLine.contains(QStringLiteral("/api/v1/login")));
    const QStringList accountLines = commandLines(firstStart, QStringLiteral("./run.sh")).filter(QStringLiteral("--"));
    ASSERT_GE(accountLines.size(), 2);
    ASSERT_TRUE(accountLines[0].contains(QStringLiteral("--create-admin")));

    // 1. A first start: a new database with the built-in accounts, and the log says so.
    {
        KestroServerProcess server(m_dir.path());
        start(server);
        EXPECT_TRUE(server.waitForOutput(kBuiltInAccountsLine)) << server.output().toStdString();
        for (const char *password : {"pomsu", "qzx", "tarvy"}) {
            EXPECT_FALSE(server.output().contains(QLatin1String(password))) << "a password reached the log";
        }

        // 2. The README's login and rooms lines, and plain HTTP getting no answer.
        const ShellResult login = curl(loginLine);
        ASSERT_EQ(login.exitCode, 0);
        const QJsonObject loginReply = QJsonDocument::fromJson(login.output).object();
        EXPECT_EQ(loginReply.value(QStringLiteral("httpStatusCode")).toInt(), 200) << login.output.toStdString();
        EXPECT_EQ(loginReply.value(QStringLiteral("userSessionId")).toString().size(), 64);
        const ShellResult rooms = curl(roomsLine);
        ASSERT_EQ(rooms.exitCode, 0);
        EXPECT_TRUE(rooms.output.contains("\"Welcome!\"")) << rooms.output.toStdString();

        const ShellResult plain = curl(QStringLiteral("curl -sS --max-time 20 http://%1/").arg(kDocumentedAddress));
        EXPECT_NE(plain.exitCode, 0);
        EXPECT_TRUE(plain.output.isEmpty()) << plain.output.toStdString();
        stop(server);
    }

    // 3. The account commands, one start each; the built-in administrator's
    // password no longer works once changed, the new administrator's does.
    for (const QString &accountLine : accountLines) {
        KestroServerProcess server(m_dir.path());
        const QStringList options = shellWords(accountLine).mid(1);
        const qsizetype nameIndex = options.indexOf(QStringLiteral("--username"));
        ASSERT_GE(nameIndex, 0) << accountLine.toStdString();
        const QString userName = options.value(nameIndex + 1);
        const QString password = options.value(options.indexOf(QStringLiteral("--password")) + 1);
        start(server, options);
        const QString outcome = options.contains(QStringLiteral("--create-admin"))
            ? QStringLiteral("Admin account created. Username: ") + userName
            : QStringLiteral("Successfully updated password of user: ") + userName;
        EXPECT_TRUE(server.waitForOutput(outcome)) << server.output().toStdString();
        EXPECT_FALSE(server.output().contains(kBuiltInAccountsLine));

        const ShellResult basic = curl(QStringLiteral("curl -k -sS -u '%1:%2' https://%3/api/v1/status")
                                           .arg(userName, password, kDocumentedAddress));
        EXPECT_TRUE(basic.output.contains("\"httpStatusCode\": 200")) << basic.output.toStdString();
        if (userName == QStringLiteral("admin")) {
            const ShellResult oldLogin = curl(loginLine);
            EXPECT_TRUE(oldLogin.output.contains("\"httpStatusCode\": 401")) << oldLogin.output.toStdString();
        }
        stop(server);
    }
}

TEST_F(OperatorGuideTest, GuideBackupOfARunningServerIsComplete)
{
    const QString backups = section(readDocument(KESTRO_OPERATIONS_GUIDE), QStringLiteral("## Backups of a running server"));
    const QStringList sqliteLines = commandLines(backups, QStringLiteral("sqlite3"));
    ASSERT_FALSE(sqliteLines.isEmpty());
    const QString &backupLine = sqliteLines[0];
    ASSERT_TRUE(backupLine.contains(QStringLiteral(".backup"))) << backupLine.toStdString();

    KestroServerProcess server(m_dir.path());
    start(server);
    ASSERT_TRUE(server.waitForOutput(kBuiltInAccountsLine));

    // The guide's paths: the service's storage directory and a backup folder.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("backup")));
    QString command = backupLine;
    command.replace(QStringLiteral("/var/lib/kestro/storage"), m_dir.filePath(QStringLiteral("data")));
    command.replace(QStringLiteral("'/backup/"), QLatin1Char('\'') + m_dir.filePath(QStringLiteral("backup/")));
    // The server keeps storing posts meanwhile: the copy must wait for it,
    // not give up.
    QProcess writer;
    writer.setWorkingDirectory(m_dir.path());
    writer.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("for i in $(seq 1 150); do '%1' -k -s -u admin:pomsu -d '{\"content\":\"x\"}' "
                                 "https://%2/api/v1/rooms/3/messages >/dev/null; done")
                      .arg(QStringLiteral(KESTRO_CURL_TOOL), m_address)});
    ASSERT_TRUE(writer.waitForStarted(30000));
    for (int round = 0; round < 5; ++round) {
        const ShellResult backup = runDocumentedCommand(command, QStringLiteral(KESTRO_SQLITE3_TOOL), m_dir.path());
        EXPECT_EQ(backup.exitCode, 0) << command.toStdString() << "\n" << backup.errors.toStdString();
    }
    EXPECT_TRUE(writer.waitForFinished(240000));

    const QString copy = m_dir.filePath(QStringLiteral("backup/kestro_server_database_v9.db"));
    EXPECT_EQ(sqliteToolQuery(copy, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(sqliteToolQuery(copy, QStringLiteral("SELECT USER_NAME FROM USER ORDER BY USER_ID")),
              QStringList({QStringLiteral("admin"), QStringLiteral("bob"), QStringLiteral("alice")}));
    // The server still serves after it.
    const ShellResult status =
        curl(QStringLiteral("curl -k -sS -u admin:pomsu https://%1/api/v1/status").arg(kDocumentedAddress));
    EXPECT_TRUE(status.output.contains("\"httpStatusCode\": 200")) << status.output.toStdString();
    stop(server);
}

} // namespace
