// The open-file limit the program raises at start: in-process, and in the
// real program started with the common soft limit.

#include "kestro_server_process.h"

#include "kestro_server_app/impl/open_file_limit.h"

#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using kestro_server_app_impl::OpenFileLimit;

// Reads the process's RLIMIT_NOFILE pair; if getrlimit fails, the test is marked failed and the
// zero-initialised limit is returned.
rlimit currentOpenFileLimit()
{
    rlimit limit{};
    EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    return limit;
}

// Puts the test process's limit back however the test ends.
class OpenFileLimitRestorer
{
public:
    OpenFileLimitRestorer()
        : m_saved(currentOpenFileLimit())
    {
    }
    // Setting the saved pair back also restores the soft limit that the test lowered and the code
    // under test raised.
    ~OpenFileLimitRestorer() { EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &m_saved), 0); }

private:
    rlimit m_saved;
};

} // namespace

TEST(OpenFileLimit, SoftLimitIsRaisedToTheHardLimitOnce)
{
    OpenFileLimitRestorer restorer;
    rlimit lowered = currentOpenFileLimit();
    // A soft limit of 256 must not exceed the hard limit, so the test skips when the hard limit is
    // finite and at most 256.
    if (lowered.rlim_max != RLIM_INFINITY && lowered.rlim_max <= 256) {
        GTEST_SKIP() << "hard limit too low to lower the soft one";
    }
    lowered.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);

    // Because the soft limit was just set to 256, `before` must report 256 and `after` must match
    // what getrlimit now returns.
    const OpenFileLimit::Change raised = OpenFileLimit::raiseToHardLimit();
    EXPECT_EQ(raised.error, 0);
    EXPECT_EQ(raised.before, 256);
    EXPECT_EQ(qint64(currentOpenFileLimit().rlim_cur), raised.after);
    // An unlimited hard limit has no finite figure to compare with, so only the match with the
    // current soft limit is checked then.
    if (lowered.rlim_max != RLIM_INFINITY) {
        EXPECT_EQ(raised.after, qint64(lowered.rlim_max));
    }

    // At the hard limit already: nothing to change.
    const OpenFileLimit::Change again = OpenFileLimit::raiseToHardLimit();
    EXPECT_EQ(again.error, 0);
    EXPECT_EQ(again.before, raised.after);
    EXPECT_EQ(again.after, raised.after);
}

TEST(OpenFileLimit, ProgramStartedWithTheCommonSoftLimitLogsTheRaisedFigureAndServes)
{
    const rlimit limit = currentOpenFileLimit();
    // The child's soft limit of 1024 must be below a finite hard limit, so the expected log line
    // carries a real number.
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max <= 1024) {
        GTEST_SKIP() << "needs a finite hard limit above 1,024";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const quint16 port = kestro_server_app_test::freeLoopbackPort();
    kestro_server_app_test::KestroServerProcess server(dir.path());
    // This runs in the child after fork, so only the server starts at 1024 and the test process
    // keeps its own limit.
    server.setChildProcessModifier([] {
        rlimit common{};
        getrlimit(RLIMIT_NOFILE, &common);
        common.rlim_cur = 1024;
        setrlimit(RLIMIT_NOFILE, &common);
    });
    server.start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("--storage-dir"),
                  QStringLiteral("data")});
    ASSERT_TRUE(server.waitForOutput(QStringLiteral("Successfully bound to 127.0.0.1:%1").arg(port)))
        << server.output().toStdString();
    EXPECT_TRUE(server.output().contains(QStringLiteral("Open file limit raised from 1024 to %1.").arg(limit.rlim_max)))
        << server.output().toStdString();

    // A connection that succeeds shows the server still accepts clients after the raise.
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(client.waitForConnected(30000));
    server.sendSignal(SIGTERM);
    // waitForExit returns -1000 when the server does not exit normally in time, so 0 here means
    // SIGTERM led to a clean exit.
    EXPECT_EQ(server.waitForExit(), 0) << server.output().toStdString();
}
