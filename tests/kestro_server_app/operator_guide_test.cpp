// The README's first start and the operator guide's backup, done as an
// operator would, against the real program: the commands are read from the
// documents themselves, so a document that drifts from the program fails
// here. Only the port and the paths are changed to the test's own.

#include "kestro_server_process.h"

#include "file_mode.h"
#include "qstring_printer.h"
#include "sqlite_tool_query.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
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
        // The cookie jar holds a live administrator session: never in the checkout.
        EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("*cookie*")}, QDir::Files), QStringList());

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

// The code blocks of the text (runs of indented lines), unindented.
QStringList codeBlocks(const QString &text)
{
    QStringList blocks;
    QString current;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("    "))) {
            current += line.mid(4) + QLatin1Char('\n');
        } else if (!line.trimmed().isEmpty() && !current.isEmpty()) {
            blocks.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty()) {
        blocks.append(current);
    }
    return blocks;
}

// Runs a shell script as an operator would paste it, stopping at the first
// failing command.
ShellResult runScript(const QString &script, const QString &workingDirectory)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-e"), QStringLiteral("-c"), script});
    EXPECT_TRUE(process.waitForFinished(120000)) << script.toStdString();
    ShellResult result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

// The files below the directory, as relative paths.
QStringList filesBelow(const QString &directory)
{
    QStringList files;
    QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(QDir(directory).relativeFilePath(it.next()));
    }
    files.sort();
    return files;
}

QFileDevice::Permissions ownerOnly(bool isDirectory)
{
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser;
    if (isDirectory) {
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    }
    return permissions;
}

TEST_F(OperatorGuideTest, GuideBackupAndRestoreWorkAsWritten)
{
    const QStringList blocks =
        codeBlocks(section(readDocument(KESTRO_OPERATIONS_GUIDE), QStringLiteral("## Backups of a running server")));
    ASSERT_EQ(blocks.size(), 2) << blocks.join(QStringLiteral("----\n")).toStdString();
    const QString storage = m_dir.filePath(QStringLiteral("data"));
    const QString backupDir = m_dir.filePath(QStringLiteral("backup"));
    // The guide's paths: the service's storage directory, the backup folder
    // and the service's user; the commands stay as written.
    const auto localised = [&](QString text) {
        text.replace(QStringLiteral("/var/lib/kestro/storage"), storage);
        text.replace(QStringLiteral("/backup"), backupDir);
        text.replace(QStringLiteral("kestro:kestro"), QStringLiteral("\"$(id -un):$(id -gn)\""));
        return text;
    };
    const QString backupScript = localised(blocks[0]);
    ASSERT_TRUE(backupScript.contains(QStringLiteral(".backup"))) << backupScript.toStdString();

    // An older server left its attachment directories readable by everyone;
    // the start makes them owner-only.
    const QString olderDirectory = storage + QStringLiteral("/attachments/00/00");
    ASSERT_TRUE(QDir().mkpath(olderDirectory));
    for (const QString &path :
         {storage + QStringLiteral("/attachments"), storage + QStringLiteral("/attachments/00"), olderDirectory}) {
        ASSERT_TRUE(QFile::setPermissions(path,
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                              | QFileDevice::ExeOther));
    }
    ASSERT_TRUE(QFile::setPermissions(storage, ownerOnly(true)));

    KestroServerProcess server(m_dir.path());
    start(server);
    ASSERT_TRUE(server.waitForOutput(kBuiltInAccountsLine));
    EXPECT_TRUE(server.output().contains(QStringLiteral("Made 3 attachment directories owner-only (0700).")))
        << server.output().toStdString();
    // An attachment file, so the backup has one to copy.
    QFile shared(QStringLiteral(KESTRO_OPERATIONS_GUIDE));
    ASSERT_TRUE(shared.open(QIODevice::ReadOnly));
    const QByteArray sha1 = QCryptographicHash::hash(shared.readAll(), QCryptographicHash::Sha1).toHex();
    const ShellResult attachment = curl(
        QStringLiteral("curl -k -sS -u admin:pomsu -F 'message={\"content\":\"guide\"};type=application/json' "
                       "-F 'file=@%1;headers=\"Content-SHA1: %2\"' 'https://%3/api/v1/share-files?roomId=3'")
            .arg(shared.fileName(), QString::fromLatin1(sha1), kDocumentedAddress));
    EXPECT_TRUE(attachment.output.contains("\"httpStatusCode\": 200")) << attachment.output.toStdString();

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
        const ShellResult backup = runScript(backupScript, m_dir.path());
        EXPECT_EQ(backup.exitCode, 0) << backupScript.toStdString() << "\n" << backup.errors.toStdString();
    }
    EXPECT_TRUE(writer.waitForFinished(240000));

    // Readable by the operator only: it holds the private key.
    const QString copy = backupDir + QStringLiteral("/kestro_server_database_v9.db");
    EXPECT_EQ(QFileInfo(backupDir).permissions(), ownerOnly(true));
    EXPECT_EQ(QFileInfo(copy).permissions(), ownerOnly(false));
    EXPECT_EQ(sqliteToolQuery(copy, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(sqliteToolQuery(copy, QStringLiteral("SELECT USER_NAME FROM USER ORDER BY USER_ID")),
              QStringList({QStringLiteral("admin"), QStringLiteral("bob"), QStringLiteral("alice")}));
    const QStringList backedUpMessages = sqliteToolQuery(copy, QStringLiteral("SELECT count(*) FROM TEXT_MESSAGE"));
    const QStringList backedUpFiles = filesBelow(backupDir + QStringLiteral("/attachments"));
    EXPECT_FALSE(backedUpFiles.isEmpty());
    // As the guide says: every directory of the copy 0700, every file 0600.
    QDirIterator entries(backupDir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    int directories = 0;
    while (entries.hasNext()) {
        const QString path = entries.next();
        const bool isDirectory = entries.fileInfo().isDir();
        directories += isDirectory ? 1 : 0;
        EXPECT_EQ(test_support::fileMode(path), isDirectory ? 0700 : 0600) << path.toStdString();
    }
    EXPECT_GE(directories, 3);
    // The server still serves after it.
    const ShellResult status =
        curl(QStringLiteral("curl -k -sS -u admin:pomsu https://%1/api/v1/status").arg(kDocumentedAddress));
    EXPECT_TRUE(status.output.contains("\"httpStatusCode\": 200")) << status.output.toStdString();

    // The restore, line by line; the service commands are this server's stop and start.
    KestroServerProcess restored(m_dir.path());
    for (const QString &line : localised(blocks[1]).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("systemctl stop"))) {
            stop(server);
        } else if (line.startsWith(QStringLiteral("systemctl start"))) {
            start(restored);
        } else {
            const ShellResult step = runScript(line, m_dir.path());
            ASSERT_EQ(step.exitCode, 0) << line.toStdString() << "\n" << step.errors.toStdString();
        }
    }
    EXPECT_TRUE(restored.output().contains(QStringLiteral("Using existing database: ")))
        << restored.output().toStdString();
    EXPECT_FALSE(restored.output().contains(kBuiltInAccountsLine));
    const ShellResult after =
        curl(QStringLiteral("curl -k -sS -u admin:pomsu https://%1/api/v1/status").arg(kDocumentedAddress));
    EXPECT_TRUE(after.output.contains("\"httpStatusCode\": 200")) << after.output.toStdString();
    stop(restored);
    EXPECT_EQ(sqliteToolQuery(databasePath(), QStringLiteral("SELECT count(*) FROM TEXT_MESSAGE")), backedUpMessages);
    EXPECT_EQ(filesBelow(storage + QStringLiteral("/attachments")), backedUpFiles);
    EXPECT_EQ(QFileInfo(storage).permissions(), ownerOnly(true));
    QDirIterator restoredDirectories(storage, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (restoredDirectories.hasNext()) {
        const QString path = restoredDirectories.next();
        EXPECT_EQ(test_support::fileMode(path), 0700) << path.toStdString();
    }
}

// The guide's three steps for an account command with a service, taken in
// order as written: the service stops, the command run by hand applies the
// change and serves until Ctrl-C, and the service then starts with it.
TEST_F(OperatorGuideTest, GuideAccountCommandStepsWorkInOrder)
{
    const QString service = section(readDocument(KESTRO_OPERATIONS_GUIDE), QStringLiteral("## Running as a service"));
    const qsizetype from = service.indexOf(QStringLiteral("Account commands ("));
    const qsizetype to = service.indexOf(QStringLiteral("A password change ends"), from);
    ASSERT_GE(from, 0);
    ASSERT_GT(to, from);
    const QString text = service.mid(from, to - from);
    QStringList steps;
    for (QString block : codeBlocks(text)) {
        block.replace(QRegularExpression(QStringLiteral("\\\\\\s*\\n\\s*")), QStringLiteral(" "));
        steps.append(block.trimmed());
    }
    ASSERT_EQ(steps.size(), 3) << steps.join(QStringLiteral("\n----\n")).toStdString();
    ASSERT_EQ(steps[0], QStringLiteral("systemctl stop kestro"));
    ASSERT_TRUE(steps[1].startsWith(QStringLiteral("runuser -u kestro -- /opt/kestro/kestro_server ")))
        << steps[1].toStdString();
    ASSERT_EQ(steps[2], QStringLiteral("systemctl start kestro"));
    // How the guide says the second step ends, which the replay below does.
    ASSERT_TRUE(text.contains(QStringLiteral("stop it with Ctrl-C once the line is there")));

    // The service runs on its storage directory.
    KestroServerProcess running(m_dir.path());
    start(running);
    ASSERT_TRUE(running.waitForOutput(kBuiltInAccountsLine));

    // 1. Stopped as systemd stops it (the unit's KillSignal).
    stop(running);

    // 2. The command by hand, as the test's own user, on the test's address and storage.
    QString command = steps[1];
    command.remove(QStringLiteral("runuser -u kestro -- "));
    command.replace(kDocumentedAddress, m_address);
    command.replace(QStringLiteral("/var/lib/kestro/storage"), m_dir.filePath(QStringLiteral("data")));
    QStringList words = shellWords(command);
    ASSERT_EQ(words.takeFirst(), QStringLiteral("/opt/kestro/kestro_server"));
    const QString userName = words.value(words.indexOf(QStringLiteral("--username")) + 1);
    const QString password = words.value(words.indexOf(QStringLiteral("--password")) + 1);
    ASSERT_EQ(userName, QStringLiteral("admin"));
    {
        KestroServerProcess byHand(m_dir.path());
        byHand.start(words);
        ASSERT_TRUE(byHand.waitForOutput(QStringLiteral("Successfully updated password of user: admin")))
            << byHand.output().toStdString();
        ASSERT_TRUE(byHand.waitForOutput(QStringLiteral("Successfully bound to ") + m_address))
            << byHand.output().toStdString();
        byHand.sendSignal(SIGINT);
        EXPECT_EQ(byHand.waitForExit(), 0) << byHand.output().toStdString();
        EXPECT_TRUE(byHand.output().trimmed().endsWith(QStringLiteral("Storage closed. Kestro Server stopped.")))
            << byHand.output().right(2000).toStdString();
    }

    // 3. The service again, with the new password and without the old one.
    KestroServerProcess restarted(m_dir.path());
    start(restarted);
    const ShellResult changed = curl(
        QStringLiteral("curl -k -sS -u '%1:%2' https://%3/api/v1/status").arg(userName, password, kDocumentedAddress));
    EXPECT_TRUE(changed.output.contains("\"httpStatusCode\": 200")) << changed.output.toStdString();
    const ShellResult old =
        curl(QStringLiteral("curl -k -sS -u admin:pomsu https://%1/api/v1/status").arg(kDocumentedAddress));
    EXPECT_TRUE(old.output.contains("\"httpStatusCode\": 401")) << old.output.toStdString();
    stop(restarted);
}

// The guide's service unit passes systemd's own check, does not restart a
// start that cannot succeed, and writes each line once.
TEST_F(OperatorGuideTest, GuideServiceUnitIsValid)
{
    const QString guide = readDocument(KESTRO_OPERATIONS_GUIDE);
    const QStringList blocks = codeBlocks(section(guide, QStringLiteral("## Running as a service")));
    QString unit;
    for (const QString &block : blocks) {
        if (block.startsWith(QStringLiteral("[Unit]"))) {
            unit = block;
        }
    }
    ASSERT_FALSE(unit.isEmpty());
    EXPECT_TRUE(unit.contains(QStringLiteral("\nRestartPreventExitStatus=1\n"))) << unit.toStdString();
    EXPECT_TRUE(unit.contains(QStringLiteral("\nStartLimitBurst=")));
    const qsizetype execStart = unit.indexOf(QStringLiteral("\nExecStart="));
    ASSERT_GE(execStart, 0);
    const bool logFiles = unit.mid(execStart, unit.indexOf(QLatin1Char('\n'), execStart + 1) - execStart)
                              .contains(QStringLiteral("--log-dir"));
    EXPECT_EQ(unit.contains(QStringLiteral("\nStandardOutput=null\n")), logFiles) << unit.toStdString();

    // The program where the guide installs it is this build's.
    unit.replace(QStringLiteral("/opt/kestro/kestro_server"), QStringLiteral(KESTRO_SERVER_EXECUTABLE));
    QFile file(m_dir.filePath(QStringLiteral("kestro.service")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(unit.toUtf8());
    file.close();
    QProcess verify;
    verify.start(QStringLiteral(KESTRO_SYSTEMD_ANALYZE_TOOL), {QStringLiteral("verify"), file.fileName()});
    ASSERT_TRUE(verify.waitForFinished(120000));
    const QByteArray errors = verify.readAllStandardError();
    EXPECT_EQ(verify.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
}

} // namespace
