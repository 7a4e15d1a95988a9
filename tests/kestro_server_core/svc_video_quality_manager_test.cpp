#include "client_server_protocol/media/svc_video_frame_event.h"
#include "client_server_protocol/media/svc_video_frame_event_confirmation_command.h"
#include "kestro_server_core/svc_video_quality_clock.h"
#include "kestro_server_core/svc_video_quality_manager.h"
#include "kestro_server_core/svc_video_sender_statistics.h"
#include "persistent_data_entities/media/svc_video_frame.h"
#include "qtaux/qtaux_core/timers/green_timer.h"
#include "session_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using client_server_protocol::SvcVideoFrameEvent;
using client_server_protocol::SvcVideoFrameEventConfirmationCommand;
using session_test::kAlice;
using session_test::kBob;
using session_test::kCarol;

class SvcVideoManualClock : public SvcVideoQualityClock
{
public:
    qint64 nowMillis() const override { return m_now; }
    void advance(qint64 millis) { m_now += millis; }

private:
    qint64 m_now = 1000000;
};

// Layer i carries i + 1 bytes of 'a' + i, so a cut shows in sizes and bytes.
SvcVideoFrame svcVideoTestFrame(int layerCount, qint32 sequenceNumber = 7)
{
    QList<SvcVideoFrameLayer> layers;
    for (int i = 0; i < layerCount; ++i) {
        layers.append(SvcVideoFrameLayer(QSize(160 << i, 90 << i), i, QByteArray(i + 1, char('a' + i))));
    }
    return SvcVideoFrame(sequenceNumber, true, layers, QSize(640, 360));
}

// One receiving session (bob) whose manager reads a clock the test moves;
// alice and carol send.
class SvcVideoQualityManagerTest : public session_test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        m_receiver = createSession(kBob);
        m_alice = createSession(kAlice);
        m_carol = createSession(kCarol);
        // Owned by the receiving session, like its own manager.
        m_manager = new SvcVideoQualityManager(m_receiver, &m_clock);
    }

    // The forwarded event; null when the frame was held back.
    SvcVideoFrameEvent send(UserSession *sender, int layerCount = 3)
    {
        SvcVideoFrameEvent event;
        m_manager->prepareSvcVideoFrameEvent(sender, svcVideoTestFrame(layerCount), &event);
        return event;
    }

    int forwardedLayers(UserSession *sender, int layerCount = 3)
    {
        const SvcVideoFrameEvent event = send(sender, layerCount);
        return event.isNull() ? -1 : int(event.svcVideoFrame().layers().size());
    }

    // Sends a frame and confirms it at once, the client's clock moving with
    // the server's: a receiver that keeps up. The layers forwarded, -1 when
    // the frame was held back.
    int sendConfirmed(UserSession *sender, int layerCount = 3)
    {
        const SvcVideoFrameEvent event = send(sender, layerCount);
        if (event.isNull()) {
            return -1;
        }
        confirm(event.svcVideoFrameEventId(), m_clock.nowMillis() + 4000000);
        return int(event.svcVideoFrame().layers().size());
    }

    void confirm(qint64 frameEventId, qint64 clientMillis)
    {
        m_manager->confirmSvcVideoFrameEvent(SvcVideoFrameEventConfirmationCommand(frameEventId, clientMillis));
    }

    // Frames of the sender 10 ms apart, each confirmed at once with the given
    // spacing of the receiver's clock: 12 ms reads as a receiver falling
    // behind (gradient 0.2), 10 ms as one keeping up.
    void streamConfirmed(UserSession *sender, int frames, qint64 confirmSpacing)
    {
        for (int i = 0; i < frames; ++i) {
            m_clock.advance(10);
            const SvcVideoFrameEvent event = send(sender);
            ASSERT_FALSE(event.isNull());
            m_clientMillis += confirmSpacing;
            confirm(event.svcVideoFrameEventId(), m_clientMillis);
        }
    }

    GreenTimer *sweepTimer() const
    {
        return m_manager->findChild<GreenTimer *>(QStringLiteral("svcVideoSenderSweepTimer"));
    }

    // Triggers the periodic sweep without waiting for it.
    void sweep() { emit sweepTimer()->timeout(); }

    SvcVideoManualClock m_clock;
    qint64 m_clientMillis = 5000000;
    UserSession *m_receiver = nullptr;
    UserSession *m_alice = nullptr;
    UserSession *m_carol = nullptr;
    SvcVideoQualityManager *m_manager = nullptr;
};

TEST_F(SvcVideoQualityManagerTest, NewSenderGetsEveryLayerUnderItsOwnNumberedEvents)
{
    const SvcVideoFrameEvent first = send(m_alice);
    const SvcVideoFrameEvent second = send(m_carol, 2);
    const SvcVideoFrameEvent third = send(m_alice, 5);

    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.svcVideoFrameEventId(), 1);
    EXPECT_EQ(second.svcVideoFrameEventId(), 2);
    EXPECT_EQ(third.svcVideoFrameEventId(), 3);
    EXPECT_EQ(first.senderUserId(), kAlice);
    EXPECT_EQ(second.senderUserId(), kCarol);

    const SvcVideoFrame &frame = first.svcVideoFrame();
    EXPECT_EQ(frame.sequenceNumber(), 7);
    EXPECT_TRUE(frame.isKeyFrame());
    EXPECT_EQ(frame.originalSize(), QSize(640, 360));
    ASSERT_EQ(frame.layers().size(), 3);
    EXPECT_EQ(frame.layers().at(2).encodedData(), QByteArray("ccc"));
    EXPECT_EQ(second.svcVideoFrame().layers().size(), 2);
    EXPECT_EQ(third.svcVideoFrame().layers().size(), 3) << "never more than three layers";

    ASSERT_EQ(m_manager->deliveriesInFlight().size(), 3);
    EXPECT_EQ(m_manager->deliveriesInFlight().at(0).bytes, 1 + 2 + 3);
    EXPECT_EQ(m_manager->deliveriesInFlight().at(0).senderKey, m_alice->userSessionId());
    ASSERT_EQ(m_manager->senderStatistics().size(), 2);
}

TEST_F(SvcVideoQualityManagerTest, SingleLayerFramesCapTheSenderUntilIncreasesBringItBack)
{
    EXPECT_EQ(sendConfirmed(m_alice, 1), 1);
    EXPECT_EQ(sendConfirmed(m_carol, 3), 3) << "other senders keep theirs";

    // Three-layer frames every 5 s, confirmed in time: a layer comes back at
    // the confirmation 20 s after the start, the next 20 s after that.
    QList<int> forwarded;
    for (int second = 0; second <= 45; second += 5) {
        if (second > 0) {
            m_clock.advance(5000);
        }
        forwarded.append(sendConfirmed(m_alice, 3));
    }
    EXPECT_EQ(forwarded, QList<int>({1, 1, 1, 1, 1, 2, 2, 2, 2, 3}));
}

TEST_F(SvcVideoQualityManagerTest, IncreaseGoesToTheLightestActiveSender)
{
    EXPECT_EQ(sendConfirmed(m_alice, 2), 2);
    EXPECT_EQ(sendConfirmed(m_carol, 1), 1);
    for (int second = 5; second <= 20; second += 5) {
        m_clock.advance(5000);
        sendConfirmed(m_alice);
        sendConfirmed(m_carol);
    }
    EXPECT_EQ(forwardedLayers(m_alice), 2);
    EXPECT_EQ(forwardedLayers(m_carol), 2) << "the sender with the fewest layers gains one";
}

TEST_F(SvcVideoQualityManagerTest, SlowConfirmationsRemoveLayersOneAtATimeFromTheHeaviestSender)
{
    m_clock.advance(3000);
    // Carol is the heaviest sender; only alice's confirmations lag.
    EXPECT_EQ(forwardedLayers(m_alice, 2), 2);
    EXPECT_EQ(forwardedLayers(m_carol, 3), 3);

    streamConfirmed(m_alice, 31, 12);
    EXPECT_EQ(forwardedLayers(m_carol), 3) << "no decrease before 32 confirmations of the sender";

    streamConfirmed(m_alice, 1, 12);
    EXPECT_GT(m_manager->senderStatistics().at(0).delayGradient(), 0.08);
    EXPECT_EQ(forwardedLayers(m_carol), 2) << "the heaviest sender loses a layer, not the lagging one";
    EXPECT_EQ(forwardedLayers(m_alice), 2);

    // Further lag within 2.5 s removes nothing more.
    streamConfirmed(m_alice, 240, 12);
    EXPECT_EQ(forwardedLayers(m_carol), 2);
    EXPECT_EQ(forwardedLayers(m_alice), 2);

    // After 2.5 s the next one goes; on a tie the first sender in order loses it.
    streamConfirmed(m_alice, 10, 12);
    EXPECT_EQ(forwardedLayers(m_alice), 1);
    EXPECT_EQ(forwardedLayers(m_carol), 2);
}

TEST_F(SvcVideoQualityManagerTest, ConfirmationsThatKeepPaceChangeNothing)
{
    m_clock.advance(3000);
    streamConfirmed(m_alice, 64, 10);
    EXPECT_NEAR(m_manager->senderStatistics().at(0).delayGradient(), 0.0, 1e-9);
    EXPECT_EQ(forwardedLayers(m_alice), 3);
    EXPECT_TRUE(m_manager->deliveriesInFlight().size() <= 1);
}

TEST_F(SvcVideoQualityManagerTest, ForwardsNothingWhileFortyEventsAreUnconfirmed)
{
    m_clock.advance(3000);
    for (int i = 0; i < SvcVideoQualityManager::kMaxDeliveriesInFlight; ++i) {
        ASSERT_FALSE(send(m_alice).isNull());
    }
    const SvcVideoFrameEvent held = send(m_alice);
    EXPECT_TRUE(held.isNull());
    EXPECT_EQ(held.svcVideoFrameEventId(), 0);
    EXPECT_EQ(m_manager->deliveriesInFlight().size(), 40);

    // Confirmations make room again. All forty were sent in one millisecond,
    // which says nothing about lag.
    for (qint64 id = 1; id <= 40; ++id) {
        confirm(id, m_clientMillis + 10 * id);
    }
    EXPECT_TRUE(m_manager->deliveriesInFlight().isEmpty());
    EXPECT_EQ(m_manager->senderStatistics().at(0).delayGradient(), 0.0);

    // The held frame was a congestion signal: one layer less, and none back
    // until 20 s after it.
    EXPECT_EQ(sendConfirmed(m_alice), 2);
    m_clock.advance(9000);
    EXPECT_EQ(sendConfirmed(m_alice), 2);
    m_clock.advance(9000);
    EXPECT_EQ(sendConfirmed(m_alice), 2);
    m_clock.advance(1999);
    EXPECT_EQ(sendConfirmed(m_alice), 2);
    EXPECT_EQ(m_manager->senderStatistics().at(0).layerCount(), 2);
    m_clock.advance(1);
    EXPECT_EQ(sendConfirmed(m_alice), 2);
    EXPECT_EQ(m_manager->senderStatistics().at(0).layerCount(), 3);
}

// A receiver that lost its confirmations is served again once they are given
// up, and the loss counts as congestion.
TEST_F(SvcVideoQualityManagerTest, UnconfirmedEventsAreGivenUpAfterTenSeconds)
{
    m_clock.advance(3000);
    for (int i = 0; i < 40; ++i) {
        send(m_alice);
    }
    m_clock.advance(9999);
    EXPECT_TRUE(send(m_alice).isNull()) << "held: the first layer goes";
    EXPECT_EQ(m_manager->senderStatistics().at(0).layerCount(), 2);

    m_clock.advance(2500);
    const SvcVideoFrameEvent event = send(m_alice);
    ASSERT_FALSE(event.isNull());
    EXPECT_EQ(event.svcVideoFrameEventId(), 41);
    EXPECT_EQ(event.svcVideoFrame().layers().size(), 1) << "the given-up events took the second";
    EXPECT_EQ(m_manager->deliveriesInFlight().size(), 1);

    // A late confirmation of a given-up event is one for an unknown id.
    confirm(5, m_clientMillis);
    EXPECT_EQ(m_manager->deliveriesInFlight().size(), 1);
    EXPECT_TRUE(m_manager->senderStatistics().at(0).window().isEmpty());
}

TEST_F(SvcVideoQualityManagerTest, ConfirmationOfAnUnknownIdChangesNothing)
{
    send(m_alice);
    send(m_alice);
    confirm(99, m_clientMillis);
    confirm(0, m_clientMillis);
    confirm(-1, m_clientMillis);
    ASSERT_EQ(m_manager->deliveriesInFlight().size(), 2);
    EXPECT_TRUE(m_manager->senderStatistics().at(0).window().isEmpty());

    confirm(2, m_clientMillis);
    EXPECT_EQ(m_manager->deliveriesInFlight().size(), 1);
    EXPECT_EQ(m_manager->deliveriesInFlight().at(0).frameEventId, 1);
    EXPECT_EQ(m_manager->senderStatistics().at(0).window().size(), 1);
}

TEST_F(SvcVideoQualityManagerTest, SilentSendersGoInactiveAndTheSweepDropsThem)
{
    ASSERT_NE(sweepTimer(), nullptr);
    EXPECT_FALSE(sweepTimer()->isActive()) << "started by the first frame";

    EXPECT_EQ(forwardedLayers(m_alice, 1), 1);
    EXPECT_TRUE(sweepTimer()->isActive());
    EXPECT_EQ(sweepTimer()->interval(), 30000);
    EXPECT_FALSE(sweepTimer()->isSingleShot());

    m_clock.advance(10000);
    sweep();
    EXPECT_EQ(m_manager->senderStatistics().size(), 1) << "10,000 ms of silence is still active";

    // A confirmation of an inactive sender is ignored; a new frame of it
    // starts a fresh record with three layers.
    m_clock.advance(1);
    confirm(1, m_clientMillis);
    EXPECT_TRUE(m_manager->senderStatistics().at(0).window().isEmpty());
    EXPECT_EQ(forwardedLayers(m_carol), 3);
    EXPECT_EQ(forwardedLayers(m_alice), 3);
    ASSERT_EQ(m_manager->senderStatistics().size(), 3);

    sweep();
    ASSERT_EQ(m_manager->senderStatistics().size(), 2);
    EXPECT_EQ(m_manager->senderStatistics().at(0).senderKey(), m_carol->userSessionId());
    EXPECT_EQ(m_manager->senderStatistics().at(1).senderKey(), m_alice->userSessionId());
    EXPECT_EQ(m_manager->senderStatistics().at(1).layerCount(), 3);
    EXPECT_TRUE(sweepTimer()->isActive());

    m_clock.advance(10001);
    sweep();
    EXPECT_TRUE(m_manager->senderStatistics().isEmpty());
    EXPECT_FALSE(sweepTimer()->isActive()) << "stops when no sender is left";
    EXPECT_EQ(m_manager->deliveriesInFlight().size(), 2) << "deliveries are not swept";

    send(m_carol);
    EXPECT_TRUE(sweepTimer()->isActive()) << "the next frame starts it again";
}

// The gradient over the window, and the pairs that carry no measure of lag.
TEST(SvcVideoSenderStatisticsTest, DelayGradient)
{
    struct Case
    {
        const char *name;
        // Sent and confirmed times, in confirmation order.
        std::vector<std::pair<qint64, qint64>> deliveries;
        double expected;
    };
    const auto evenly = [](int count, qint64 sentSpacing, qint64 confirmSpacing) {
        std::vector<std::pair<qint64, qint64>> result;
        for (int i = 0; i < count; ++i) {
            result.emplace_back(1000 + i * sentSpacing, 900000 + i * confirmSpacing);
        }
        return result;
    };
    const auto with = [](std::vector<std::pair<qint64, qint64>> deliveries, std::pair<qint64, qint64> last) {
        deliveries.push_back(last);
        return deliveries;
    };
    const std::vector<Case> cases = {
        {"fewerThanTheWindowKeepZero", evenly(31, 10, 20), 0.0},
        {"fullWindowMeasuresFirstToLast", evenly(32, 10, 12), 0.2},
        {"fasterConfirmationsAreNegative", evenly(32, 10, 5), -0.5},
        {"newestPairMovesItByFivePercent", with(evenly(32, 10, 12), {1000 + 320, 900000 + 31 * 12 + 30}), 0.95 * 0.2 + 0.05 * 2.0},
        {"windowSentInOneMillisecondIsSkipped", evenly(32, 0, 12), 0.0},
        {"pairSentInTheSameMillisecondIsSkipped", with(evenly(32, 10, 12), {1000 + 310, 900000 + 31 * 12 + 500}), 0.2},
        {"pairConfirmedOutOfOrderIsSkipped", with(evenly(32, 10, 12), {1000 + 300, 900000 + 31 * 12 + 500}), 0.2},
        {"extremeClientTimesStayFinite", with(evenly(32, 10, 10), {1000 + 320, std::numeric_limits<qint64>::min()}),
         0.05 * (double(std::numeric_limits<qint64>::min()) - double(900000 + 31 * 10) - 10.0) / 10.0},
    };
    const SvcVideoManualClock clock;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SvcVideoSenderStatistics statistics("sender", &clock);
        qint64 id = 0;
        for (const auto &[sent, confirmed] : c.deliveries) {
            statistics.addDelivery(SvcVideoFrameDelivery{"sender", ++id, sent, confirmed, 0});
        }
        EXPECT_NEAR(statistics.delayGradient(), c.expected, std::abs(c.expected) * 1e-9 + 1e-9);
        EXPECT_LE(statistics.window().size(), SvcVideoSenderStatistics::kWindowSize);
        EXPECT_TRUE(std::isfinite(statistics.delayGradient()));
    }
}

TEST(SvcVideoSenderStatisticsTest, LayerCountIsClampedAndActivityTimesOut)
{
    SvcVideoManualClock clock;
    SvcVideoSenderStatistics statistics("sender", &clock);
    EXPECT_EQ(statistics.layerCount(), 3);
    for (const auto &[set, expected] : std::vector<std::pair<int, int>>{{0, 1}, {-5, 1}, {2, 2}, {4, 3}, {1, 1}}) {
        statistics.setLayerCount(set);
        EXPECT_EQ(statistics.layerCount(), expected) << set;
    }
    clock.advance(10000);
    EXPECT_TRUE(statistics.isActive());
    clock.advance(1);
    EXPECT_FALSE(statistics.isActive());
    statistics.restartActivityTimer();
    EXPECT_TRUE(statistics.isActive());
}

} // namespace
