#pragma once

#include <QtCore/QList>
#include <QtCore/QtGlobal>

// The latest round-trip times of one session in milliseconds, oldest first;
// at most kMaxCount are kept.
class PingTimeList
{
public:
    static constexpr qsizetype kMaxCount = 64;

    PingTimeList() = default;

    // Appends the time, saturated to the 16-bit range (a time above 32767 ms
    // is kept as 32767), and drops the oldest times beyond kMaxCount.
    void addPingTime(int roundTripMillis);
    // The last min(n, count) times, oldest first; empty for n <= 0.
    QList<qint16> lastPingTimes(qint64 n) const;
    void clear() { m_pingTimes.clear(); }

    // All times, oldest first.
    const QList<qint16> &pingTimes() const { return m_pingTimes; }

private:
    QList<qint16> m_pingTimes;
};
