#include "persistent_data_entities/ping/ping_time_list.h"

#include <limits>

void PingTimeList::addPingTime(int roundTripMillis)
{
    // Clients report these times: saturate instead of wrapping, so that a
    // huge time does not turn into a small or negative one.
    const int clamped = qBound(int(std::numeric_limits<qint16>::min()), roundTripMillis,
                               int(std::numeric_limits<qint16>::max()));
    m_pingTimes.append(static_cast<qint16>(clamped));
    while (m_pingTimes.size() > kMaxCount) {
        m_pingTimes.removeFirst();
    }
}

QList<qint16> PingTimeList::lastPingTimes(qint64 n) const
{
    if (n <= 0) {
        return {};
    }
    const qsizetype count = m_pingTimes.size();
    const qsizetype taken = n < count ? static_cast<qsizetype>(n) : count;
    return m_pingTimes.mid(count - taken);
}
