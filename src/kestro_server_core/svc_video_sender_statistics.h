#pragma once

#include "kestro_server_core/svc_video_frame_delivery.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

class SvcVideoQualityClock;

// One sending session as one receiver sees it: whether it still sends, how
// many layers of its frames the receiver gets, and how far the receiver's
// confirmations of its frames lag behind their sending.
class SvcVideoSenderStatistics
{
public:
    static constexpr int kWindowSize = 32;
    static constexpr qint64 kActivityTimeoutMillis = 10000;
    static constexpr int kMaxLayerCount = 3;

    // Three layers, an empty window, gradient 0, active from now.
    SvcVideoSenderStatistics(const QByteArray &senderKey, const SvcVideoQualityClock *clock);

    const QByteArray &senderKey() const { return m_senderKey; }

    void restartActivityTimer();
    // A frame of this sender was prepared at most 10,000 ms ago.
    bool isActive() const;

    int layerCount() const { return m_layerCount; }
    // Clamped into 1..3.
    void setLayerCount(int layerCount);

    // The relative amount by which the spacing of the receiver's confirmations
    // exceeds the spacing of the sending; 0 until 32 confirmations arrived.
    double delayGradient() const { return m_delayGradient; }

    // Appends a confirmed delivery to the window (32 at most afterwards) and
    // updates the gradient: over the whole window when it first holds 32, from
    // the newest pair after that. A pair not sent in ascending order (same
    // millisecond, or confirmations that overtook each other) says nothing
    // about the lag and leaves the gradient as it is.
    void addDelivery(const SvcVideoFrameDelivery &delivery);

    const QList<SvcVideoFrameDelivery> &window() const { return m_window; }

private:
    QByteArray m_senderKey;
    const SvcVideoQualityClock *m_clock;
    qint64 m_lastActivityMillis;
    QList<SvcVideoFrameDelivery> m_window;
    double m_delayGradient = 0;
    int m_layerCount = kMaxLayerCount;
};
