#pragma once

#include "kestro_server_core/svc_video_frame_delivery.h"
#include "kestro_server_core/svc_video_sender_statistics.h"

#include <QtCore/QList>
#include <QtCore/QObject>

class GreenTimer;
class SvcVideoFrame;
class SvcVideoQualityClock;
class UserSession;

namespace client_server_protocol {
class SvcVideoFrameEvent;
class SvcVideoFrameEventConfirmationCommand;
} // namespace client_server_protocol

// Decides, for one receiving session, how many layers of each sender's
// scalable video frames it gets. It numbers the frame events it lets through,
// matches the receiver's confirmations with them, removes a layer from the
// heaviest sender when the confirmations fall behind (at most every 2,500 ms),
// gives one back to the lightest sender after 20,000 ms without congestion or
// increase, and forwards nothing while 40 events are unconfirmed. An event
// left unconfirmed for 10,000 ms is given up as lost and counts as congestion,
// so a receiver that lost confirmations is served again.
//
// Owned by its session (Qt child). Main thread only; nothing is stored.
class SvcVideoQualityManager : public QObject
{
public:
    static constexpr int kMaxDeliveriesInFlight = 40;
    static constexpr qint64 kUnconfirmedDeliveryTimeoutMillis = 10000;
    static constexpr double kCongestionDelayGradient = 0.08;
    static constexpr qint64 kMinDecreaseSpacingMillis = 2500;
    static constexpr qint64 kMinIncreaseSpacingMillis = 20000;
    static constexpr qint64 kSweepIntervalMillis = 30000;

    // The clock must outlive the manager.
    explicit SvcVideoQualityManager(UserSession *session,
                                    const SvcVideoQualityClock *clock = nullptr /* the system clock */);

    // Fills event with the frame cut to the layers this receiver gets from
    // the sender, or leaves it untouched (null) when the frame must not be
    // forwarded to this receiver.
    void prepareSvcVideoFrameEvent(UserSession *senderSession, const SvcVideoFrame &frame,
                                   client_server_protocol::SvcVideoFrameEvent *event);
    // Matches a confirmation with its event in flight and adjusts the layer
    // counts; one for an event not in flight changes nothing.
    void confirmSvcVideoFrameEvent(const client_server_protocol::SvcVideoFrameEventConfirmationCommand &command);

    const QList<SvcVideoFrameDelivery> &deliveriesInFlight() const { return m_deliveriesInFlight; }
    // One record per sending session seen recently, in order of first appearance.
    const QList<SvcVideoSenderStatistics> &senderStatistics() const { return m_senderStatistics; }

private:
    SvcVideoSenderStatistics &findOrCreateSenderStatistics(UserSession *senderSession);
    SvcVideoSenderStatistics *findActiveSenderStatistics(const QByteArray &senderKey);
    // Drops the deliveries unconfirmed for too long; true when there were any.
    bool dropLostDeliveries();
    void decreaseQuality();
    void increaseQuality();
    void removeInactiveSenders();
    qint64 millisSince(qint64 stamp) const;

    const SvcVideoQualityClock *m_clock;
    qint64 m_nextFrameEventId = 1;
    QList<SvcVideoFrameDelivery> m_deliveriesInFlight;
    QList<SvcVideoSenderStatistics> m_senderStatistics;
    qint64 m_lastDecreaseMillis;
    qint64 m_lastIncreaseMillis;
    qint64 m_lastCongestionMillis;
    // Repeating, every 30,000 ms while there are sender records.
    GreenTimer *m_sweepTimer;
};
