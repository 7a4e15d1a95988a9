/*
 * Tests the ping records. PingTimeList keeps a bounded window of 16-bit round-trip times,
 * PingScore derives latency and jitter from such a list, and PingTimes groups lists of times by
 * user id. The window and the score are also checked at the edges of the 16-bit range.
 */
#include "persistent_data_entities/ping/ping_score.h"
#include "persistent_data_entities/ping/ping_time_list.h"
#include "persistent_data_entities/ping/ping_times.h"

#include <gtest/gtest.h>

namespace {

PingTimeList listOf(const QList<int> &times)
{
    PingTimeList list;
    for (int time : times) {
        // Adds the times oldest first, each one clamped by addPingTime.
        list.addPingTime(time);
    }
    return list;
}

} // namespace

TEST(PingTimeList, KeepsTheLatestSixtyFourTimes)
{
    PingTimeList list;
    for (int i = 1; i <= 64; ++i) {
        list.addPingTime(i);
    }
    EXPECT_EQ(list.pingTimes().size(), 64);
    // The 65th time drops the oldest, so the window then runs from 2 to 65.
    list.addPingTime(65);
    EXPECT_EQ(list.pingTimes().size(), 64);
    EXPECT_EQ(list.pingTimes().first(), 2);
    EXPECT_EQ(list.pingTimes().last(), 65);

    EXPECT_EQ(list.lastPingTimes(3), (QList<qint16>{63, 64, 65}));
    // A count above the size returns the whole list, and a zero or negative count returns nothing.
    EXPECT_EQ(list.lastPingTimes(1000), list.pingTimes());
    EXPECT_TRUE(list.lastPingTimes(0).isEmpty());
    EXPECT_TRUE(list.lastPingTimes(-5).isEmpty());

    list.clear();
    EXPECT_TRUE(list.pingTimes().isEmpty());
    EXPECT_TRUE(list.lastPingTimes(3).isEmpty());
}

TEST(PingTimeList, TimesBeyondSixteenBitsSaturateInsteadOfWrapping)
{
    const PingTimeList list = listOf({32767, 32768, 70000, 65536 + 10, -40000});
    // Out-of-range times clamp to the nearest qint16 limit: 65546 would wrap to 10 under plain
    // truncation, but is stored as 32767.
    EXPECT_EQ(list.pingTimes(), (QList<qint16>{32767, 32767, 32767, 32767, -32768}));
}

TEST(PingScore, LatencyAndJitter)
{
    struct Case
    {
        QList<int> times;
        qint16 latency;
        qint16 jitter;
    };
    // Latency is the mean time, truncated, and jitter is the mean absolute difference between
    // neighbours. For 10, 20, 40, latency is 70 / 3 = 23 and jitter is (10 + 20) / 2 = 15. The
    // reversed order gives the same result.
    const QList<Case> cases{
        {{}, 0, 0},
        {{7}, 7, 0},
        {{10, 20, 40}, 23, 15},
        {{40, 20, 10}, 23, 15},
        {{5, 5, 5, 5}, 5, 0},
        {{1, 2}, 1, 1},
        // Truncation toward zero for negative means.
        {{-3, -4}, -3, 1},
        // Neighbouring extremes: the jitter saturates rather than wrapping negative.
        {{-32768, 32767}, 0, 32767},
    };
    for (const Case &c : cases) {
        const PingScore score = PingScore::fromPingTimes(listOf(c.times));
        EXPECT_EQ(score.latencyInMillis(), c.latency);
        EXPECT_EQ(score.jitterInMillis(), c.jitter);
    }
    EXPECT_EQ(PingScore(-2, 15).toString(), QStringLiteral("PingScore[m_latencyInMillis=-2, m_jitterInMillis=15]"));
}

TEST(PingScore, FullListOfLargeTimesDoesNotOverflow)
{
    PingTimeList list;
    for (int i = 0; i < 64; ++i) {
        list.addPingTime(i % 2 == 0 ? 32767 : 32000);
    }
    const PingScore score = PingScore::fromPingTimes(list);
    // The sums must be wider than 16 bits. The mean of the 32 pairs is 32383, and every pair of
    // neighbours differs by 767.
    EXPECT_EQ(score.latencyInMillis(), (32 * 32767 + 32 * 32000) / 64);
    EXPECT_EQ(score.jitterInMillis(), 767);
}

TEST(PingTimes, DebugTextListsEverySessionUnderItsUserInAscendingOrder)
{
    PingTimes times;
    EXPECT_TRUE(times.isEmpty());
    EXPECT_EQ(times.toString(), QStringLiteral("PingTimes[]"));
    // Inserting under user 7 twice keeps both entries, so one user can hold several lists. Their
    // order under one user is not fixed, which is why both texts are accepted.
    times.insert(9, {5});
    times.insert(7, {10, 20});
    times.insert(7, {});
    EXPECT_EQ(times.userIdToPingTimes().count(7), 2);
    const QString text = times.toString();
    EXPECT_TRUE(text == QStringLiteral("PingTimes[7={}, 7={10,20}, 9={5}]")
                || text == QStringLiteral("PingTimes[7={10,20}, 7={}, 9={5}]"))
        << text.toStdString();
}
