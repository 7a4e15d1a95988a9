/*
 * Tests the handlers for server health, crash-report listing and deletion, and simulated crashes,
 * each run for an administrator. Each fixture test runs with HOME pointed at a temporary
 * directory, so crash reports land in a place of the test's own. SetUp and TearDown clear that
 * directory's reports, so each test sees only what it writes. The death test builds its own home
 * scope without a fixture. Its child process finds the parent's directory through the environment,
 * so the parent can count the report the child leaves behind.
 */
#include "handler_test_support.h"

#include "application_logger/application_logger.h"
#include "client_server_protocol/administration_and_options/delete_server_crash_reports_request.h"
#include "client_server_protocol/administration_and_options/server_crash_reports_request.h"
#include "client_server_protocol/administration_and_options/server_crash_reports_response.h"
#include "client_server_protocol/administration_and_options/server_health_request.h"
#include "client_server_protocol/administration_and_options/server_health_response.h"
#include "client_server_protocol/administration_and_options/simulate_server_crash_request.h"
#include "execution_monitor/core_crash_reporter.h"
#include "execution_monitor/execution_monitor.h"
#include "network_message_processor/impl/request_handler_factories.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace server_health_handlers_test {

using namespace client_server_protocol;

// Crash reports live under the home directory (in the test mode of the
// standard paths): the tests of this file give the process a home of its own,
// which a re-executed death test child inherits through the environment.
constexpr char kServerHealthHandlersTestHome[] = "KESTRO_SERVER_HEALTH_HANDLERS_TEST_HOME";

// Redirects HOME for its lifetime and restores the previous value on destruction.
class ServerHealthHomeScope
{
public:
    // Only the first scope in a process, or one whose environment lacks the variable, records its
    // own temporary path there. Later scopes and re-executed children reuse that recorded path,
    // not their own directory.
    ServerHealthHomeScope()
        : m_previousHome(qgetenv("HOME"))
    {
        if (qEnvironmentVariableIsEmpty(kServerHealthHandlersTestHome)) {
            qputenv(kServerHealthHandlersTestHome, m_home.path().toUtf8());
        }
        // Reads HOME back from the variable rather than from m_home, so a child inheriting the
        // parent's value writes into the parent's directory.
        qputenv("HOME", qgetenv(kServerHealthHandlersTestHome));
    }
    ~ServerHealthHomeScope() { qputenv("HOME", m_previousHome); }

private:
    // Created before m_previousHome because of declaration order; only used when the environment
    // variable was empty.
    QTemporaryDir m_home;
    QByteArray m_previousHome;
};

class ServerHealthHandlersTest : public handler_test::HandlerFixture
{
protected:
    static constexpr qint64 kAdmin = 3;

    void SetUp() override
    {
        HandlerFixture::SetUp();
        // The administrator that every request in these tests is sent as.
        createUser(kAdmin, QStringLiteral("carol"), QStringLiteral("carol-pw"), UserStatus::Active, true);
        // Clears leftovers from earlier tests, so counts start at zero.
        ApplicationLogger::instance()->removeCrashReports();
    }

    void TearDown() override
    {
        ApplicationLogger::instance()->removeCrashReports();
        HandlerFixture::TearDown();
    }

    // Five reports, oldest first by modification time.
    QStringList writeCrashReports(int count)
    {
        // Creates the directory if absent, because nothing may have written a report yet.
        const QDir dir = ApplicationLogger::instance()->crashReportsDir();
        EXPECT_TRUE(dir.mkpath(QStringLiteral(".")));
        QStringList paths;
        // Base time 100 seconds in the past, so file i gets base+i: with five files, index 4 is
        // the newest, at 96 seconds ago.
        const QDateTime base = QDateTime::currentDateTimeUtc().addSecs(-100);
        for (int i = 0; i < count; ++i) {
            const QString path = dir.absoluteFilePath(QStringLiteral("crash-report-%1.log").arg(i));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            // The non-ASCII character checks that the report text comes back decoded as UTF-8.
            file.write(QStringLiteral("report %1 \u00e9").arg(i).toUtf8());
            // Sets the time explicitly, because files written within the same second would
            // otherwise tie and leave the order undefined.
            file.setFileTime(base.addSecs(i), QFileDevice::FileModificationTime);
            file.close();
            paths.append(QFileInfo(path).absoluteFilePath());
        }
        return paths;
    }

    QStringList crashReports(qint32 limit)
    {
        const auto response = ask<ServerCrashReportsResponse>(ServerCrashReportsRequest(4, limit), kAdmin);
        // A missing response becomes a one-element sentinel list, so size and emptiness checks
        // fail instead of dereferencing null.
        return response ? response->crashReports() : QStringList{QStringLiteral("no response")};
    }

    // Declared in the fixture, so it is constructed before SetUp and destroyed after TearDown,
    // covering both report cleanups.
    ServerHealthHomeScope m_home;
};

TEST_F(ServerHealthHandlersTest, HealthSnapshotsAreSharedWithinASecondButUptimeIsNot)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("4.5.6"));
    // The one logged-in client accounts for the single TCP connection and single session expected
    // below.
    processor_test::ProtocolClient *client = loggedInClient(QStringLiteral("carol"), QStringLiteral("carol-pw"));
    ASSERT_TRUE(client);

    const auto first = ask<ServerHealthResponse>(ServerHealthRequest(1), kAdmin);
    // A 30 ms gap keeps both requests within one second, so they share a snapshot while uptime
    // still advances.
    QTest::qWait(30);
    const auto second = ask<ServerHealthResponse>(ServerHealthRequest(2), kAdmin);
    ASSERT_TRUE(first && second);
    const KestroServerHealth &health = first->kestroServerHealth();
    EXPECT_FALSE(health.isNull());
    EXPECT_EQ(second->kestroServerHealth().samplingTimestampInMillis(), health.samplingTimestampInMillis());
    EXPECT_GT(second->kestroServerUptimeInMillis(), first->kestroServerUptimeInMillis());
    EXPECT_EQ(first->kestroServerVersion(), QStringLiteral("4.5.6"));
    EXPECT_EQ(first->kestroServerMinProtocolVersion(), 21);
    EXPECT_EQ(first->kestroServerMaxProtocolVersion(), 21);
    EXPECT_EQ(first->numberOfTcpConnections(), 1);
    EXPECT_EQ(first->numberOfUserSessions(), 1);
    EXPECT_GT(health.totalRamInBytes(), 0);
    EXPECT_GT(health.ramUsedByCurrentProcessInBytes(), 0);

    // Waiting past one second forces a fresh snapshot with a later sampling time.
    QTest::qWait(1100);
    const auto third = ask<ServerHealthResponse>(ServerHealthRequest(3), kAdmin);
    ASSERT_TRUE(third);
    EXPECT_GT(third->kestroServerHealth().samplingTimestampInMillis(), health.samplingTimestampInMillis());
    for (const KestroServerHealth &h : {health, third->kestroServerHealth()}) {
        EXPECT_EQ(h.tcpDataInputInBytesPerSecond(), 0);
        EXPECT_EQ(h.tcpDataOutputInBytesPerSecond(), 0);
        EXPECT_EQ(h.udpDataInputInBytesPerSecond(), 0);
        EXPECT_EQ(h.udpDataOutputInBytesPerSecond(), 0);
    }
}

TEST_F(ServerHealthHandlersTest, CrashReportsComeNewestFirstUpToTheLimitAndGoWithTheDeletion)
{
    const QStringList paths = writeCrashReports(5);
    const QStringList lastTwo = crashReports(2);
    ASSERT_EQ(lastTwo.size(), 2);
    // Each entry is "File: ", the absolute path, a blank CRLF line, then the file's contents.
    // Limit 2 yields files 4 and 3, newest first.
    EXPECT_EQ(lastTwo.at(0), QStringLiteral("File: ") + paths.at(4) + QStringLiteral("\r\n\r\nreport 4 \u00e9"));
    EXPECT_EQ(lastTwo.at(1), QStringLiteral("File: ") + paths.at(3) + QStringLiteral("\r\n\r\nreport 3 \u00e9"));
    EXPECT_EQ(crashReports(100).size(), 5);
    // A zero or negative limit returns nothing rather than everything.
    EXPECT_TRUE(crashReports(0).isEmpty());
    EXPECT_TRUE(crashReports(-1).isEmpty());

    const auto deleted = ask<Response>(DeleteServerCrashReportsRequest(5), kAdmin);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->error().errorCode(), ResponseErrorCode::NoError);
    EXPECT_TRUE(crashReports(5).isEmpty());
}

TEST_F(ServerHealthHandlersTest, ACrashTypeOtherThanZeroOrOneOnlyAnswers)
{
    const auto response = ask<Response>(SimulateServerCrashRequest(6, 2), kAdmin);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->type(), NetworkMessageType::SimulateServerCrashResponse);
    EXPECT_EQ(response->error().errorCode(), ResponseErrorCode::NoError);
    EXPECT_TRUE(ApplicationLogger::instance()->crashReportFiles().isEmpty());
}

// Without a server: the crash handler needs none, and the death test child
// must not inherit sockets and worker threads.
TEST(ServerHealthHandlersDeathTest, CrashTypeZeroEndsTheProcessWithACrashReport)
{
    // The threadsafe style re-executes the test binary for the child, so the child rebuilds its
    // environment-based home scope from scratch.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ServerHealthHomeScope home;
    // Ensures the count checked after the child exits is exactly the child's one report.
    ApplicationLogger::instance()->removeCrashReports();
    EXPECT_EXIT(
        {
            // As at start-up: the report goes to the logger's crash-report file.
            ApplicationLogger::instance();
            ExecutionMonitor::setCrashReportHandler(&CoreCrashReporter::onCrashReport);
            RequestHandler *handler = network_message_processor_impl::createPostLoginRequestHandler(
                SimulateServerCrashRequest(7, 0), 3, QByteArray(32, 's'), nullptr, QByteArray());
            ExecutionMonitor::execute([handler] { handler->start(); });
            // Not reached: the crash ends the process.
            std::exit(0);
        },
        ::testing::ExitedWithCode(ExecutionMonitor::kCrashExitCode & 0xFF), "");
    // The parent sees the child's report because both processes used the same recorded home
    // directory.
    EXPECT_EQ(ApplicationLogger::instance()->crashReportFiles().size(), 1);
    ApplicationLogger::instance()->removeCrashReports();
}

} // namespace server_health_handlers_test
