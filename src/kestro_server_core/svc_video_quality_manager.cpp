/*
 * Shapes one receiver's scalable video. prepareSvcVideoFrameEvent runs for each frame to forward:
 * it refreshes the sender's record, gives up lost deliveries, refuses the frame when too many are
 * unconfirmed, cuts the frame to the sender's layer count and records a delivery.
 * confirmSvcVideoFrameEvent removes the matching delivery, feeds it to the sender's statistics and
 * then lowers or raises one sender's layer count. The three time stamps are shared by both paths:
 * every congestion postpones increases. A sweep timer runs only while records exist and removes
 * the inactive ones.
 */
#include "kestro_server_core/svc_video_quality_manager.h"

#include "client_server_protocol/media/svc_video_frame_event.h"
#include "client_server_protocol/media/svc_video_frame_event_confirmation_command.h"
#include "kestro_server_core/svc_video_quality_clock.h"
#include "kestro_server_core/user_session.h"
#include "persistent_data_entities/media/svc_video_frame.h"
#include "qtaux/qtaux_core/timers/green_timer.h"


SvcVideoQualityManager::SvcVideoQualityManager(UserSession *session, const SvcVideoQualityClock *clock)
    : QObject(session)
    , m_clock(clock ? clock : SvcVideoQualityClock::system())
    , m_lastDecreaseMillis(m_clock->nowMillis())
    , m_lastIncreaseMillis(m_lastDecreaseMillis)
    , m_lastCongestionMillis(m_lastDecreaseMillis)
    , m_sweepTimer(new GreenTimer(this))
{
    m_sweepTimer->setObjectName(QStringLiteral("svcVideoSenderSweepTimer"));
    m_sweepTimer->setInterval(kSweepIntervalMillis);
    // The timer is not started here; the first sender record starts it.
    connect(m_sweepTimer, &GreenTimer::timeout, this, [this] { removeInactiveSenders(); });
}

void SvcVideoQualityManager::prepareSvcVideoFrameEvent(UserSession *senderSession, const SvcVideoFrame &frame,
                                                       client_server_protocol::SvcVideoFrameEvent *event)
{
    SvcVideoSenderStatistics &statistics = findOrCreateSenderStatistics(senderSession);
    // Lost deliveries are dropped before the capacity check, so giving them up can make room for
    // this frame.
    if (dropLostDeliveries()) {
        decreaseQuality();
    }
    // The sender's record was already refreshed above, so a refused frame still keeps its sender
    // active.
    if (m_deliveriesInFlight.size() >= kMaxDeliveriesInFlight) {
        decreaseQuality();
        return;
    }
    // decreaseQuality never adds or removes records, so the reference holds.
    const QList<SvcVideoFrameLayer> &layers = frame.layers();
    // The count follows the sender down and stays there: a frame with 2 layers against a count of
    // 3 sets it to 2, and only increaseQuality raises it again.
    if (layers.size() < statistics.layerCount()) {
        statistics.setLayerCount(int(layers.size()));
    }
    const QList<SvcVideoFrameLayer> forwardedLayers = layers.mid(0, statistics.layerCount());
    const SvcVideoFrame forwardedFrame(frame.sequenceNumber(), frame.isKeyFrame(), forwardedLayers,
                                       frame.originalSize());

    SvcVideoFrameDelivery delivery;
    delivery.senderKey = senderSession->userSessionId();
    // Ids start at 1 and are never reused within this manager.
    delivery.frameEventId = m_nextFrameEventId++;
    delivery.sentMillis = m_clock->nowMillis();
    for (const SvcVideoFrameLayer &layer : forwardedLayers) {
        delivery.bytes += layer.encodedData().size();
    }
    m_deliveriesInFlight.append(delivery);

    *event = client_server_protocol::SvcVideoFrameEvent(delivery.frameEventId, senderSession->userId(),
                                                        forwardedFrame);
}

void SvcVideoQualityManager::confirmSvcVideoFrameEvent(
    const client_server_protocol::SvcVideoFrameEventConfirmationCommand &command)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_deliveriesInFlight.size(); ++i) {
        if (m_deliveriesInFlight.at(i).frameEventId == command.svcVideoFrameEventId()) {
            index = i;
            break;
        }
    }
    // An unknown id, or one already given up as lost, is ignored.
    if (index < 0) {
        return;
    }
    SvcVideoFrameDelivery delivery = m_deliveriesInFlight.takeAt(index);
    delivery.confirmedMillis = command.clientUtcTimestampInMillis();

    // The sender's record may have gone inactive meanwhile; the delivery is then only taken out of
    // flight.
    SvcVideoSenderStatistics *statistics = findActiveSenderStatistics(delivery.senderKey);
    if (!statistics) {
        return;
    }
    statistics->addDelivery(delivery);

    // Any active sender above 0.08 counts, not only this one. A gradient of 0.1 means
    // confirmations arrive spaced 10% wider than the frames were sent.
    for (const SvcVideoSenderStatistics &record : std::as_const(m_senderStatistics)) {
        if (record.isActive() && record.delayGradient() > kCongestionDelayGradient) {
            decreaseQuality();
            return;
        }
    }
    increaseQuality();
}

SvcVideoSenderStatistics &SvcVideoQualityManager::findOrCreateSenderStatistics(UserSession *senderSession)
{
    SvcVideoSenderStatistics *statistics = findActiveSenderStatistics(senderSession->userSessionId());
    if (!statistics) {
        // findActiveSenderStatistics ignores inactive records, so a new record can sit beside an
        // old inactive one with the same key until the sweep. The returned reference holds only
        // until the list is next changed.
        m_senderStatistics.append(SvcVideoSenderStatistics(senderSession->userSessionId(), m_clock));
        statistics = &m_senderStatistics.last();
    }
    statistics->restartActivityTimer();
    if (!m_sweepTimer->isActive()) {
        m_sweepTimer->start();
    }
    return *statistics;
}

SvcVideoSenderStatistics *SvcVideoQualityManager::findActiveSenderStatistics(const QByteArray &senderKey)
{
    for (SvcVideoSenderStatistics &record : m_senderStatistics) {
        if (record.isActive() && record.senderKey() == senderKey) {
            return &record;
        }
    }
    return nullptr;
}

bool SvcVideoQualityManager::dropLostDeliveries()
{
    const qsizetype before = m_deliveriesInFlight.size();
    m_deliveriesInFlight.removeIf([this](const SvcVideoFrameDelivery &delivery) {
        return millisSince(delivery.sentMillis) >= kUnconfirmedDeliveryTimeoutMillis;
    });
    return m_deliveriesInFlight.size() != before;
}

void SvcVideoQualityManager::decreaseQuality()
{
    // The stamp moves even when the spacing rule skips the decrease, so steady congestion keeps
    // postponing every increase.
    m_lastCongestionMillis = m_clock->nowMillis();
    if (millisSince(m_lastDecreaseMillis) < kMinDecreaseSpacingMillis) {
        return;
    }
    SvcVideoSenderStatistics *heaviest = nullptr;
    // Records at one layer are skipped; on a tie the earliest record wins. When all are at one
    // layer, nothing changes and the decrease stamp stays.
    for (SvcVideoSenderStatistics &record : m_senderStatistics) {
        if (record.isActive() && record.layerCount() > 1
            && (!heaviest || record.layerCount() > heaviest->layerCount())) {
            heaviest = &record;
        }
    }
    if (heaviest) {
        heaviest->setLayerCount(heaviest->layerCount() - 1);
        m_lastDecreaseMillis = m_clock->nowMillis();
    }
}

void SvcVideoQualityManager::increaseQuality()
{
    // Example: after a decrease at t = 0 with no later congestion, the next increase may come at t
    // = 20,000.
    if (millisSince(m_lastIncreaseMillis) < kMinIncreaseSpacingMillis
        || millisSince(m_lastCongestionMillis) < kMinIncreaseSpacingMillis) {
        return;
    }
    SvcVideoSenderStatistics *lightest = nullptr;
    for (SvcVideoSenderStatistics &record : m_senderStatistics) {
        if (record.isActive() && record.layerCount() < SvcVideoSenderStatistics::kMaxLayerCount
            && (!lightest || record.layerCount() < lightest->layerCount())) {
            lightest = &record;
        }
    }
    if (lightest) {
        lightest->setLayerCount(lightest->layerCount() + 1);
        m_lastIncreaseMillis = m_clock->nowMillis();
    }
}

void SvcVideoQualityManager::removeInactiveSenders()
{
    // Removed records free their senders; the timer stops when none remain and
    // findOrCreateSenderStatistics starts it again.
    m_senderStatistics.removeIf([](const SvcVideoSenderStatistics &record) { return !record.isActive(); });
    if (m_senderStatistics.isEmpty()) {
        m_sweepTimer->stop();
    }
}

qint64 SvcVideoQualityManager::millisSince(qint64 stamp) const
{
    return m_clock->nowMillis() - stamp;
}
