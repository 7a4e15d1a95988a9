// Starts that fail before the server listens, run by the real program: each
// says why, ends with its exit code and leaves the storage directory as it
// found it. Storage the server's user may not write is reported as such; the
// server then runs as an unprivileged user (setpriv), since root may write
// anything.

#include "kestro_server_process.h"

#include "qstring_printer.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

using kestro_server_app_test::KestroServerProcess;

// The unprivileged user of the Debian base system.
constexpr uid_t kNobody = 65534;

// Every path below the directory: what a failed start must not add to.
QStringList tree(const QString &directory)
{
    QStringList entries;
    QDirIterator it(directory, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        entries.append(QDir(directory).relativeFilePath(it.next()));
    }
    entries.sort();
    return entries;
}

class StartUpFailuresTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_storageDir = m_dir.filePath(QStringLiteral("data"));
    }

    QStringList arguments(const QString &listen, const QStringList &extra = {}) const
    {
        return QStringList{QStringLiteral("--listen"), listen, QStringLiteral("--storage-dir"), QStringLiteral("data")}
            + extra;
    }

    // A storage directory with a database of a first start in it.
    void makeDatabase()
    {
        const quint16 port = kestro_server_app_test::freeLoopbackPort();
        KestroServerProcess first(m_dir.path());
        first.start(arguments(QStringLiteral("127.0.0.1:%1").arg(port)));
        ASSERT_TRUE(first.waitForOutput(QStringLiteral("Successfully bound to"))) << first.output().toStdString();
        first.sendSignal(SIGTERM);
        ASSERT_EQ(first.waitForExit(), 0);
    }

    QTemporaryDir m_dir;
    QString m_storageDir;
};

TEST_F(StartUpFailuresTest, FailedStartLeavesTheStorageDirectoryAsItFoundIt)
{
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
    const QString busy = QStringLiteral("127.0.0.1:%1").arg(occupant.serverPort());
    // An address of the documentation range: no interface of this machine has it.
    const QString nonLocal = QStringLiteral("192.0.2.1:%1").arg(kestro_server_app_test::freeLoopbackPort());
    const QString free = QStringLiteral("127.0.0.1:%1").arg(kestro_server_app_test::freeLoopbackPort());

    struct Case
    {
        const char *name;
        QString listen;
        QStringList extra;
        int exitCode;
        QString line;
    };
    const QList<Case> cases = {
        {"port in use", busy, {}, 255, QStringLiteral("Cannot listen on")},
        {"address of no interface", nonLocal, {}, 255, QStringLiteral("Cannot listen on")},
        {"missing test-data configuration", free,
         {QStringLiteral("--test-data-filler-config"), QStringLiteral("nowhere/config.json")}, 1,
         QStringLiteral("Test data filler config not found: \"%1\"").arg(m_dir.filePath(QStringLiteral("nowhere/config.json")))},
    };

    // Over no storage directory, then over one with a database.
    for (bool withDatabase : {false, true}) {
        if (withDatabase) {
            makeDatabase();
        }
        const QStringList before = tree(m_dir.path());
        for (const Case &c : cases) {
            KestroServerProcess server(m_dir.path());
            server.start(arguments(c.listen, c.extra));
            EXPECT_EQ(server.waitForExit(), c.exitCode) << c.name << "\n" << server.output().toStdString();
            EXPECT_TRUE(server.output().contains(c.line)) << c.name << "\n" << server.output().toStdString();
            EXPECT_EQ(tree(m_dir.path()), before) << c.name << (withDatabase ? " over a database" : "");
        }
    }
}

// A database file of 0 bytes (an interrupted copy or restore) is refused like
// a damaged one: never taken for a new database with the built-in accounts.
TEST_F(StartUpFailuresTest, EmptyDatabaseFileIsRefusedAndLeftAsItWas)
{
    ASSERT_TRUE(QDir().mkpath(m_storageDir));
    const QString database = m_storageDir + QStringLiteral("/kestro_server_database_v9.db");
    {
        QFile empty(database);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    const QStringList before = tree(m_dir.path());

    KestroServerProcess server(m_dir.path(), QProcess::SeparateChannels);
    server.start(arguments(QStringLiteral("127.0.0.1:%1").arg(kestro_server_app_test::freeLoopbackPort())));
    EXPECT_EQ(server.waitForExit(), 1) << server.output().toStdString();
    const QString errors = server.standardError();
    EXPECT_TRUE(errors.contains(QStringLiteral("The database file %1 is empty (0 bytes)").arg(database)))
        << errors.toStdString();
    const QString all = server.output() + errors;
    EXPECT_FALSE(all.contains(QStringLiteral("This new database has the built-in accounts"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("Successfully bound to"))) << all.toStdString();
    EXPECT_EQ(QFileInfo(database).size(), 0);
    EXPECT_EQ(tree(m_dir.path()), before);
}

class UnwritableStorageTest : public StartUpFailuresTest
{
protected:
    void SetUp() override
    {
        StartUpFailuresTest::SetUp();
        // The unprivileged user reaches the folder, and has a home of its own
        // for what it may write there.
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        ASSERT_TRUE(m_home.isValid());
        ASSERT_EQ(::chown(QFile::encodeName(m_home.path()).constData(), kNobody, kNobody), 0);
    }

    // Runs the server as nobody until it ends; its exit code.
    int runAsNobody(KestroServerProcess &server)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        server.setEnvironment(environment);
        server.startThrough(QStringLiteral("setpriv"),
                            {QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                             QStringLiteral("--clear-groups")},
                            arguments(QStringLiteral("127.0.0.1:%1").arg(kestro_server_app_test::freeLoopbackPort())));
        return server.waitForExit();
    }

    static void giveToNobody(const QString &path)
    {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0) << path.toStdString();
    }

    QTemporaryDir m_home;
};

TEST_F(UnwritableStorageTest, EachUnwritablePlaceIsNamedWithItsReason)
{
    const QString database = m_storageDir + QStringLiteral("/kestro_server_database_v9.db");
    const QString lock = database + QStringLiteral(".lock");
    struct Case
    {
        const char *name;
        // Prepares the storage directory (created by root beforehand).
        void (*prepare)(const QString &storageDir, const QString &database, const QString &lock);
        QString line;
    };
    const QList<Case> cases = {
        {"storage directory of another user", [](const QString &, const QString &, const QString &) {},
         QStringLiteral("Cannot write to the storage directory %1: Permission denied").arg(m_storageDir)},
        {"database of another user",
         [](const QString &storageDir, const QString &databasePath, const QString &) {
             giveToNobody(storageDir);
             QFile file(databasePath);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         QStringLiteral("Cannot write to the database file %1: Permission denied").arg(database)},
        {"lock file of another user",
         [](const QString &storageDir, const QString &, const QString &lockPath) {
             giveToNobody(storageDir);
             QFile file(lockPath);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         },
         QStringLiteral("Cannot write to the lock file %1: Permission denied").arg(lock)},
    };
    for (const Case &c : cases) {
        QDir(m_storageDir).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(m_storageDir));
        c.prepare(m_storageDir, database, lock);
        const QStringList before = tree(m_storageDir);

        KestroServerProcess server(m_dir.path());
        EXPECT_EQ(runAsNobody(server), 1) << c.name << "\n" << server.output().toStdString();
        EXPECT_TRUE(server.output().contains(c.line)) << c.name << "\n" << server.output().toStdString();
        EXPECT_FALSE(server.output().contains(QStringLiteral("Database is locked by another process.")));
        EXPECT_EQ(tree(m_storageDir), before) << c.name;
    }
    // With log files off nothing was made in the home directory.
    EXPECT_EQ(tree(m_home.path()), QStringList());
}

} // namespace
