/*
 * Tracks one sender for one receiver: an activity stamp read against the shared clock, a layer
 * count clamped into 1..3, and a sliding window of confirmed deliveries. Each addDelivery may
 * update the delay gradient that the manager compares with its congestion limit.
 */
#include "kestro_server_core/svc_video_sender_statistics.h"

#include "kestro_server_core/svc_video_quality_clock.h"

#include <QtCore/QtGlobal>

#include <optional>

namespace {

// ((c_b - c_a) - (s_b - s_a)) / (s_b - s_a), or nothing when b was not sent
// after a. The confirmed times come from the client, so they are subtracted
// as doubles: no pair of values can overflow.
std::optional<double> svcVideoRelativeDelay(const SvcVideoFrameDelivery &a, const SvcVideoFrameDelivery &b)
{
    // Example: a sent at 1,000 and confirmed at 50,000, b sent at 1,100 and confirmed at 50,120:
    // (120 - 100) / 100 = 0.2.
    const qint64 sentSpacing = b.sentMillis - a.sentMillis;
    if (sentSpacing <= 0) {
        return std::nullopt;
    }
    const double confirmedSpacing = double(b.confirmedMillis) - double(a.confirmedMillis);
    return (confirmedSpacing - double(sentSpacing)) / double(sentSpacing);
}

} // namespace

SvcVideoSenderStatistics::SvcVideoSenderStatistics(const QByteArray &senderKey, const SvcVideoQualityClock *clock)
    : m_senderKey(senderKey)
    , m_clock(clock)
    , m_lastActivityMillis(clock->nowMillis())
{
}

void SvcVideoSenderStatistics::restartActivityTimer()
{
    m_lastActivityMillis = m_clock->nowMillis();
}

bool SvcVideoSenderStatistics::isActive() const
{
    // Inclusive: exactly 10,000 ms after the last restart a sender still counts as active.
    return m_clock->nowMillis() - m_lastActivityMillis <= kActivityTimeoutMillis;
}

void SvcVideoSenderStatistics::setLayerCount(int layerCount)
{
    m_layerCount = qBound(1, layerCount, kMaxLayerCount);
}

void SvcVideoSenderStatistics::addDelivery(const SvcVideoFrameDelivery &delivery)
{
    m_window.append(delivery);
    // The first full window measures from its oldest delivery to its newest one.
    if (m_window.size() == kWindowSize) {
        if (const auto delay = svcVideoRelativeDelay(m_window.constFirst(), m_window.constLast())) {
            m_delayGradient = *delay;
        }
    } else if (m_window.size() > kWindowSize) {
        if (const auto delay = svcVideoRelativeDelay(m_window.at(m_window.size() - 2), m_window.constLast())) {
            // After that, each new pair moves the gradient by a twentieth of its own value,
            // smoothing single late confirmations.
            m_delayGradient = 0.95 * m_delayGradient + 0.05 * *delay;
        }
        while (m_window.size() > kWindowSize) {
            m_window.removeFirst();
        }
    }
}
