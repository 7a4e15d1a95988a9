// The real program in cloud mode against the test control server.

#include "control_server_peer.h"
#include "kestro_server_process.h"

#include "kestro_server_control_executor/control_protocol/ping_request.h"
#include "kestro_server_control_executor/control_protocol/server_initial_info_request.h"
#include "kestro_server_control_executor/control_protocol/server_initial_info_response.h"

#include "qstring_printer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

namespace protocol = kestro_server_control_protocol;
using kestro_server_app_test::KestroServerProcess;
using kestro_server_control_executor_test::ControlServerPeer;

// Bounds each wait for the spawned program to start and send its first ping: 60 s, much longer
// than the in-process connection bounds.
constexpr int kStartUpTimeoutMs = 60000;

// Each test starts a real server process whose directory is a new temporary folder, which is
// checked in SetUp and removed again with the fixture.
class CloudModeTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Builds the command line for cloud mode: the listener on loopback at the given port, a
    // storage directory given relatively as "data", the control server as "host:port" text, and
    // the idle time-out as a number of seconds in text form.
    QStringList cloudArguments(quint16 listenPort, const QString &controlServer, const QString &idleTimeout) const
    {
        return {QStringLiteral("--cloud"),
                QStringLiteral("--listen"),
                QStringLiteral("127.0.0.1:%1").arg(listenPort),
                QStringLiteral("--storage-dir"),
                QStringLiteral("data"),
                QStringLiteral("--control-server"),
                controlServer,
                QStringLiteral("--idle-timeout-in-sec"),
                idleTimeout};
    }

    QTemporaryDir m_dir;
};

// Connects and pings with the process's first request id and its process id,
// then quits by the idle time-out since no client comes.
TEST_F(CloudModeTest, PingsTheControlServerThenQuitsWhenIdle)
{
    // The certificate names another host; the test still expects the program to connect and ping.
    ControlServerPeer peer(kestro_server_control_executor_test::selfSignedForOtherHost());
    KestroServerProcess server(m_dir.path());
    // The clock starts before the process does, so the later bounds count the process start-up
    // too.
    QElapsedTimer clock;
    clock.start();
    server.start(cloudArguments(kestro_server_app_test::freeLoopbackPort(),
                                QStringLiteral("127.0.0.1:%1").arg(peer.port()), QStringLiteral("2")));
    // Read right after start so the ping can be matched against the process that was actually
    // launched.
    const qint64 processId = server.processId();
    // On a time-out the process output is printed, so a failed start shows its own log.
    ASSERT_TRUE(peer.waitForMessages(protocol::NetworkMessageType::PingRequest, 1, kStartUpTimeoutMs))
        << server.output().toStdString();
    const qint64 pingedAtMs = clock.elapsed();

    // Reads the first message received as the ping.
    const auto &ping = static_cast<const protocol::PingRequest &>(*peer.received().front().message);
    // The ping is the first request this process makes, so it carries id 1.
    EXPECT_EQ(ping.requestId(), 1);
    EXPECT_EQ(ping.processId(), processId);

    // Exit code 0 means the process stopped on its own; output is printed if it did not.
    EXPECT_EQ(server.waitForExit(), 0) << server.output().toStdString();
    const qint64 exitedAtMs = clock.elapsed();
    EXPECT_TRUE(server.output().contains(QStringLiteral("Quit by idle timeout")));
    // With an idle time-out of "2" the exit cannot come before 2000 ms after the clock started.
    EXPECT_GE(exitedAtMs, 2000);
    // Bounds the time from the ping to the exit: 2 s of idle time plus slack for shutting down.
    EXPECT_LE(exitedAtMs - pingedAtMs, 10000);
}

// The initial information names the address the listener is bound to.
TEST_F(CloudModeTest, InitialInfoNamesTheListenAddress)
{
    ControlServerPeer peer(kestro_server_control_executor_test::selfSignedForOtherHost());
    KestroServerProcess server(m_dir.path());
    // Kept so the response can be checked against the exact port that was passed to --listen.
    const quint16 listenPort = kestro_server_app_test::freeLoopbackPort();
    // With an idle time-out of "0" the process must still be running to answer the request below.
    server.start(cloudArguments(listenPort, QStringLiteral("127.0.0.1:%1").arg(peer.port()), QStringLiteral("0")));
    ASSERT_TRUE(peer.waitForMessages(protocol::NetworkMessageType::PingRequest, 1, kStartUpTimeoutMs))
        << server.output().toStdString();

    // Id 7 is not one the process would make itself, so its return in the response shows the id is
    // copied from the request.
    peer.send(protocol::ServerInitialInfoRequest(7));
    ASSERT_TRUE(peer.waitForMessages(protocol::NetworkMessageType::ServerInitialInfoResponse, 1, 20000));
    const auto &info = static_cast<const protocol::ServerInitialInfoResponse &>(
        *peer.received(protocol::NetworkMessageType::ServerInitialInfoResponse).front().message);
    EXPECT_EQ(info.requestId(), 7);
    EXPECT_EQ(info.processId(), server.processId());
    EXPECT_EQ(info.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(info.port(), listenPort);
    // Both paths are made canonical, so a temporary folder reached through a symbolic link still
    // compares equal.
    EXPECT_EQ(QFileInfo(info.workingDirectory()).canonicalFilePath(), QFileInfo(m_dir.path()).canonicalFilePath());
}

// Port 0 is no address to connect to: reported once, never tried, and the
// server runs on until its idle time-out.
TEST_F(CloudModeTest, ControlServerPortZeroIsNeverTried)
{
    // No peer is started; nothing would listen on port 0 anyway.
    KestroServerProcess server(m_dir.path());
    server.start(cloudArguments(kestro_server_app_test::freeLoopbackPort(), QStringLiteral("127.0.0.1:0"),
                                QStringLiteral("3")));
    // The process runs its 3 s idle time-out and exits with 0 although the control server address
    // was refused.
    EXPECT_EQ(server.waitForExit(), 0) << server.output().toStdString();
    const QString output = server.output();
    EXPECT_TRUE(output.contains(QStringLiteral("Wrong params provided: m_serverHostPort=HostPort[m_host=127.0.0.1, m_port=0]")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("Quit by idle timeout")));
    // No connection attempt and no retry schedule appear, so the bad address is rejected before
    // any connecting starts.
    EXPECT_FALSE(output.contains(QStringLiteral("Connecting to:")));
    EXPECT_FALSE(output.contains(QStringLiteral("Next connection attempt")));
}

} // namespace
