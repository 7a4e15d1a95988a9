#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class PingTimeList;

// Mean latency and mean jitter of a session's round-trip times.
class PingScore
{
public:
    PingScore(qint16 latencyInMillis, qint16 jitterInMillis);

    // Latency: the mean of the times. Jitter: the mean absolute difference of
    // neighbouring times. Integer means truncated toward zero; both 0 without
    // times, jitter 0 for a single time. Results beyond the 16-bit range
    // saturate.
    static PingScore fromPingTimes(const PingTimeList &pingTimeList);

    qint16 latencyInMillis() const { return m_latencyInMillis; }
    qint16 jitterInMillis() const { return m_jitterInMillis; }

    QString toString() const;

private:
    qint16 m_latencyInMillis;
    qint16 m_jitterInMillis;
};
