/*
 * Tests NetworkMessageProcessorStats, which collects processing time per message type. A single
 * sample of 51 ms or more logs a warning with the whole milliseconds, rounded down. dump() logs
 * each type's count and summed milliseconds, sorted by the sum, largest first, and then starts an
 * empty window. Every test passes nullptr to the constructor and reads the output through
 * LogCapture, so the capture is created before the call that logs.
 */
#include "network_message_processor/impl/network_message_processor_stats.h"

#include "log_capture.h"

#include <gtest/gtest.h>

namespace network_message_processor_stats_test {

using client_server_protocol::NetworkMessageType;
using network_message_processor_impl::NetworkMessageProcessorStats;

// One threshold case: a processing time in nanoseconds and the warning text expected for it.
struct LongMessageCase
{
    const char *name;
    qint64 nanoseconds;
    const char *expectedWarning; // null: no warning
};

// Gives gtest the case name to print, instead of a byte dump of the struct.
void PrintTo(const LongMessageCase &longMessageCase, std::ostream *os)
{
    *os << longMessageCase.name;
}

class LongMessageWarningTest : public ::testing::TestWithParam<LongMessageCase>
{
};

TEST_P(LongMessageWarningTest, WarnsFrom51MillisecondsWithTheMillisecondsRoundedDown)
{
    const LongMessageCase &c = GetParam();
    NetworkMessageProcessorStats stats(nullptr);
    LogCapture log;
    // For example, 51000000 ns gives "51 millis", and 75999999 ns gives "75" because the fraction
    // is dropped.
    stats.addProcessingTime(NetworkMessageType::LoginRequest, c.nanoseconds);
    const int warnings = log.count(QStringLiteral("millis elapsed by"));
    // Exactly one warning is required before its text is checked, so a doubled warning fails here
    // instead of passing contains().
    if (c.expectedWarning) {
        ASSERT_EQ(warnings, 1);
        EXPECT_TRUE(log.contains(QtWarningMsg, QString::fromLatin1(c.expectedWarning))) << log.messages().join('\n').toStdString();
    } else {
        EXPECT_EQ(warnings, 0);
    }
}

// The pair 51000000 and 50999999 pins the threshold at 51 ms. The last argument names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, LongMessageWarningTest,
    ::testing::Values(LongMessageCase{"Exactly51ms", 51000000, "51 millis elapsed by \"LoginRequest\""},
                      LongMessageCase{"JustBelow", 50999999, nullptr},
                      LongMessageCase{"Zero", 0, nullptr},
                      LongMessageCase{"RoundedDown", 75999999, "75 millis elapsed by \"LoginRequest\""}),
    [](const ::testing::TestParamInfo<LongMessageCase> &info) { return std::string(info.param.name); });

TEST(NetworkMessageProcessorStatsTest, DumpSortsBySummedTimeAndStartsANewWindow)
{
    NetworkMessageProcessorStats stats(nullptr);
    for (int i = 0; i < 100; ++i) {
        stats.addProcessingTime(NetworkMessageType::PingRequest, 0);
    }
    // Two 40 ms logouts sum to 80 and stay under the threshold, 1999999 ns shows as 1, and 100
    // zero pings sum to 0, so the expected order is Logout, Handshake, Ping.
    stats.addProcessingTime(NetworkMessageType::LogoutRequest, 40000000);
    stats.addProcessingTime(NetworkMessageType::LogoutRequest, 40000000);
    stats.addProcessingTime(NetworkMessageType::HandshakeRequest, 1999999);

    LogCapture log;
    stats.dump();
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral(
                                             "\"NetworkMessageProcessorStats[LogoutRequest:2:80, "
                                             "HandshakeRequest:1:1, PingRequest:100:0]\"")))
        << log.messages().join('\n').toStdString();

    // The next window knows nothing of the first.
    log.clear();
    stats.addProcessingTime(NetworkMessageType::HandshakeRequest, 3000000);
    stats.dump();
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("\"NetworkMessageProcessorStats[HandshakeRequest:1:3]\"")));

    log.clear();
    // A dump with nothing added since the last one still logs, with an empty list.
    stats.dump();
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("\"NetworkMessageProcessorStats[]\"")));
}

TEST(NetworkMessageProcessorStatsTest, MeasuresTheTimeBetweenStartAndFinish)
{
    NetworkMessageProcessorStats stats(nullptr);
    LogCapture log;
    // Busy-waits 60 ms between start and finish, so the measured span crosses 51 ms. The warning
    // names the type passed to onProcessingFinished.
    stats.onProcessingStarted();
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 60) {
    }
    stats.onProcessingFinished(NetworkMessageType::PingRequest);
    EXPECT_EQ(log.count(QStringLiteral("millis elapsed by \"PingRequest\"")), 1);
}

} // namespace network_message_processor_stats_test
