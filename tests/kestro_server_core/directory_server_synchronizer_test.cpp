/*
 * Runs the server against a slapd that is started once for the suite and loaded with the people
 * directory from directory_test_support.h. The tests check which entries become users and with
 * which fields, when users are suspended, how a storage failure is contained, when a run connects
 * at all, and the interval of the run timer. runImport stores options that start a run, waits in
 * the log for the message about the directory's last entry, then waits for the pass to end, so
 * every check after it sees a finished run. The slapd is shared by every test in the suite, so a
 * test that adds an entry deletes it before it ends.
 */
#include "directory_test_support.h"
#include "engine/user_engine.h"
#include "engine/user_picture_engine.h"
#include "kestro_server_core/directory_server_synchronizer.h"
#include "log_capture.h"
#include "qstring_printer.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_picture.h"
#include "persistent_data_entities/user/user_set.h"
#include "qtaux/qtaux_core/timers/green_timer.h"
#include "server_test_support.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_database_registry.h"

#include <QtNetwork/QTcpServer>

namespace directory_server_synchronizer_test {

using directory_test::SlapdSuite;

class DirectoryServerSynchronizerTest : public server_test::ServerFixture
{
protected:
    // One slapd for the suite; a failed start is recorded here and reported by each test's SetUp.
    static void SetUpTestSuite() { SlapdSuite::start(); }
    static void TearDownTestSuite() { SlapdSuite::stop(); }

    void SetUp() override
    {
        // Fails each test with the recorded reason when the suite's slapd did not start.
        ASSERT_TRUE(SlapdSuite::startError().isEmpty()) << SlapdSuite::startError().toStdString();
        server_test::ServerFixture::SetUp();
        ASSERT_TRUE(waitUntilFirstDirectorySyncRan());
    }

    // Looks up the stored, lower-cased name; the tests use isNull on the result to check that no
    // such user exists.
    User user(const QString &userName) { return m_engine->userEngine()->findUserByUserName(userName); }

    // Stores options pointing at the test directory (a run starts) and waits
    // for the run to reach its last entry, the over-long name.
    void runImport(qint64 intervalMs = 3600000)
    {
        // Cleared first, so the wait below can only match this run's message.
        m_log.clear();
        properties()->setDirectoryServerOptions(directory_test::options(SlapdSuite::server()->port(), true, true, intervalMs));
        // The 129-character name is the directory's last entry and is refused with this message,
        // so seeing it means the run has gone through every entry.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_log.contains(QStringLiteral("unsupported Kestro user name")); },
                                    directory_test::kDirectoryWaitMs));
        ASSERT_TRUE(waitUntilPassEnds(m_engine.get()));
    }

    LogCapture m_log;
};

TEST_F(DirectoryServerSynchronizerTest, ImportsEntriesAsLowerCasedUsersWithFieldsAndPicture)
{
    runImport();

    QStringList names;
    for (const User &imported : m_engine->userEngine()->selectAllUsers()) {
        names.append(imported.userName());
    }
    names.sort();
    // The 129-character name is not imported, and Alex, alex and Carol all end up lower-cased.
    EXPECT_EQ(names, QStringList({"alex", "bob", "carol"}));

    // "Alex" comes first and wins over "alex"; the second gives one warning.
    EXPECT_EQ(m_log.count(QStringLiteral("duplicate userName : ")), 1);
    // The warning quotes the lower-cased duplicate.
    EXPECT_TRUE(m_log.contains(QtWarningMsg, QStringLiteral("\"alex\"")));
    EXPECT_EQ(m_log.count(QStringLiteral("unsupported Kestro user name")), 1);

    const User alex = user(QStringLiteral("alex"));
    ASSERT_FALSE(alex.isNull());
    EXPECT_EQ(alex.status(), UserStatus::Active);
    EXPECT_FALSE(alex.isAdmin());
    EXPECT_TRUE(alex.properties().isUserFromDirectoryServer());
    EXPECT_EQ(alex.properties().firstName(), QStringLiteral("Alex"));
    EXPECT_EQ(alex.properties().lastName(), QStringLiteral("Upper"));
    EXPECT_EQ(alex.properties().jobTitle(), QStringLiteral("Engineer"));
    // Alex has two mail values in the directory but only the first is stored, while both telephone
    // numbers are.
    EXPECT_EQ(alex.properties().emailAddresses(), QStringList{"alex@example.com"});
    EXPECT_EQ(alex.properties().phoneNumbers(), QStringList({"+1 555 0100", "+1 555 0101"}));
    EXPECT_EQ(m_engine->userPictureEngine()->findUserPictureByUserId(alex.userId()).imageData(),
              directory_test::alexPicture());

    // Until a directory login stores it, nobody knows the password.
    const User carol = user(QStringLiteral("carol"));
    ASSERT_FALSE(carol.isNull());
    // Carol's stored hash has the usual hash length but is not the hash of her directory password.
    EXPECT_EQ(carol.passwordHash().size(), 40);
    EXPECT_NE(carol.passwordHash(), User::hashPassword(QStringLiteral("carol-secret")));
    // Carol's entry has no jpegPhoto, so she has no stored picture.
    EXPECT_TRUE(m_engine->userPictureEngine()->findUserPictureByUserId(carol.userId()).isNull());

    // A second run with nothing changed keeps everything as it is.
    const qint64 alexModified = alex.lastModifiedUtcMillis();
    // A different interval makes this save differ from the stored options.
    runImport(3600001);
    // Unchanged entries leave their users unmodified, so the timestamp and Carol's password hash
    // are the same as after the first run.
    EXPECT_EQ(user(QStringLiteral("alex")).lastModifiedUtcMillis(), alexModified);
    EXPECT_EQ(user(QStringLiteral("carol")).passwordHash(), carol.passwordHash());
}

TEST_F(DirectoryServerSynchronizerTest, SuspendsUsersGoneFromTheDirectoryOnlyAfterACompleteSearch)
{
    ASSERT_TRUE(SlapdSuite::addPerson(QStringLiteral("Dora"), QStringLiteral("dora")));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // dave exists only locally and is not flagged as a directory user, so no run suspends him.
    m_engine->userEngine()->createUser(User(m_engine->userEngine()->nextUserId(), QStringLiteral("dave"),
                                            User::hashPassword(QStringLiteral("pw")), UserStatus::Active, false,
                                            UserProperties(), now, now));
    runImport();
    ASSERT_FALSE(user(QStringLiteral("dora")).isNull());
    // Dora leaves the directory but stays an active user until a complete search misses her.
    ASSERT_TRUE(SlapdSuite::deletePerson(QStringLiteral("Dora")));

    // A search the directory refuses (no such base) suspends nobody.
    m_log.clear();
    // A base under the people entry that does not exist makes the search fail.
    properties()->setDirectoryServerOptions(directory_test::options(
        SlapdSuite::server()->port(), true, true, 3600000, QStringLiteral("ou=missing,") + SlapdServer::BaseDn));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_log.contains(QStringLiteral("nobody is suspended")); },
                                directory_test::kDirectoryWaitMs));
    ASSERT_TRUE(waitUntilPassEnds(m_engine.get()));
    // Every user, dora included, is still active after the failed search.
    for (const User &kept : m_engine->userEngine()->selectAllUsers()) {
        EXPECT_EQ(kept.status(), UserStatus::Active) << kept.userName().toStdString();
    }

    // A complete search suspends the missing directory user and clears its flag.
    runImport();
    const User dora = user(QStringLiteral("dora"));
    EXPECT_EQ(dora.status(), UserStatus::Suspended);
    EXPECT_FALSE(dora.properties().isUserFromDirectoryServer());
    EXPECT_TRUE(m_log.contains(QtInfoMsg, QStringLiteral("Suspending User due to not being in Directory Server")));
    EXPECT_EQ(user(QStringLiteral("dave")).status(), UserStatus::Active);
    EXPECT_EQ(user(QStringLiteral("alex")).status(), UserStatus::Active);

    // Back in the directory, the user stays suspended and unflagged.
    ASSERT_TRUE(SlapdSuite::addPerson(QStringLiteral("Dora"), QStringLiteral("dora")));
    // A run that finds her again neither reactivates her nor sets the flag back.
    runImport(3600002);
    EXPECT_EQ(user(QStringLiteral("dora")).status(), UserStatus::Suspended);
    EXPECT_FALSE(user(QStringLiteral("dora")).properties().isUserFromDirectoryServer());
    // Removes Dora so that later tests in the suite see the original directory.
    ASSERT_TRUE(SlapdSuite::deletePerson(QStringLiteral("Dora")));
}

TEST_F(DirectoryServerSynchronizerTest, AStorageFailureEndsOnlyThatUsersStep)
{
    // A second handle on the server's database file, used to add and later drop a trigger.
    SQLiteDatabase *database = SQLiteDatabaseRegistry::acquire(m_storage->databaseFilePathName());
    // Aborts only the insert of a user named bob, so his step fails while the other entries are
    // still imported.
    ASSERT_FALSE(database->exec("CREATE TRIGGER REFUSE_BOB BEFORE INSERT ON USER WHEN NEW.USER_NAME = 'bob' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END").isError());
    runImport();
    EXPECT_TRUE(m_log.contains(QtCriticalMsg, QStringLiteral("Storage failure while synchronizing a Directory User")));
    EXPECT_TRUE(user(QStringLiteral("bob")).isNull());
    EXPECT_FALSE(user(QStringLiteral("alex")).isNull());
    EXPECT_FALSE(user(QStringLiteral("carol")).isNull());
    ASSERT_FALSE(database->exec("DROP TRIGGER REFUSE_BOB").isError());
}

TEST_F(DirectoryServerSynchronizerTest, ConnectsOnlyWithTheDirectoryAndTheSyncEnabled)
{
    // A listening socket on which any connection attempt from a run shows up as a pending
    // connection; it never answers.
    QTcpServer directory;
    ASSERT_TRUE(directory.listen(QHostAddress::LocalHost));
    const quint16 port = directory.serverPort();

    // Stored before the server starts: its first run makes no connection either.
    properties()->setDirectoryServerOptions(directory_test::options(port, false, true));
    m_server.reset();
    startServer();

    struct Case
    {
        const char *label;
        bool isEnabled;
        bool isUserSyncEnabled;
        bool connects;
    };
    const QList<Case> cases = {
        {"directory disabled", false, true, false},
        {"user sync disabled", true, false, false},
        {"both enabled (a save starts a run)", true, true, true},
    };
    qint64 interval = 3600000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // A new interval each time makes every save differ from the one before.
        properties()->setDirectoryServerOptions(directory_test::options(port, c.isEnabled, c.isUserSyncEnabled, ++interval));
        if (c.connects) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return directory.hasPendingConnections(); }, 30000));
        } else {
            // The negative cases wait 300 ms and then require that no connection attempt arrived.
            QTest::qWait(300);
            EXPECT_FALSE(directory.hasPendingConnections());
        }
    }
}

TEST_F(DirectoryServerSynchronizerTest, RunsAtTheIntervalButNotMoreOftenThanEveryThirtySeconds)
{
    QTcpServer directory;
    ASSERT_TRUE(directory.listen(QHostAddress::LocalHost));
    DirectoryServerSynchronizer *synchronizer = m_server->directoryServerSynchronizer();
    ASSERT_NE(synchronizer, nullptr);

    // Pairs of configured and expected timer interval: anything below 30 s is raised to 30 s, and
    // larger values are kept.
    const QList<QPair<qint64, qint64>> cases = {{5000, 30000}, {29999, 30000}, {45000, 45000}};
    for (const auto &[configured, expected] : cases) {
        SCOPED_TRACE(configured);
        properties()->setDirectoryServerOptions(directory_test::options(directory.serverPort(), true, true, configured));
        QList<qint64> activeIntervals;
        // The synchronizer's timers are its GreenTimer children; exactly one of them must be
        // active, at the expected interval.
        for (GreenTimer *timer : synchronizer->findChildren<GreenTimer *>()) {
            if (timer->isActive()) {
                activeIntervals.append(timer->interval());
            }
        }
        EXPECT_EQ(activeIntervals, QList<qint64>{expected});
    }
}

} // namespace directory_server_synchronizer_test
