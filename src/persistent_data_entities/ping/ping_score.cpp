/*
 * Builds a PingScore from a session's times and formats it as debug text. fromPingTimes sums the
 * times and the absolute steps between neighbours in 32 bits, divides each sum, then clamps the
 * result to 16 bits.
 */
#include "persistent_data_entities/ping/ping_score.h"

#include "persistent_data_entities/ping/ping_time_list.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <cstdlib>
#include <limits>

namespace {

// Clamps to the range -32768 to 32767; for example 40000 gives 32767 and -40000 gives -32768.
qint16 saturated(qint32 value)
{
    return static_cast<qint16>(qBound(qint32(std::numeric_limits<qint16>::min()), value,
                                      qint32(std::numeric_limits<qint16>::max())));
}

} // namespace

PingScore::PingScore(qint16 latencyInMillis, qint16 jitterInMillis)
    : m_latencyInMillis(latencyInMillis)
    , m_jitterInMillis(jitterInMillis)
{
}

PingScore PingScore::fromPingTimes(const PingTimeList &pingTimeList)
{
    const QList<qint16> &times = pingTimeList.pingTimes();
    const qsizetype n = times.size();
    if (n == 0) {
        return PingScore(0, 0);
    }
    if (n == 1) {
        return PingScore(times.first(), 0);
    }
    // At most 64 times of 16 bits: both sums fit in 32 bits.
    qint32 sum = times.first();
    qint32 differenceSum = 0;
    for (qsizetype i = 1; i < n; ++i) {
        sum += times.at(i);
        differenceSum += std::abs(qint32(times.at(i)) - qint32(times.at(i - 1)));
    }
    // Example with times {10, 30, 20}: sum is 60, so latency is 60/3 = 20. The steps are 20 and
    // 10, summing to 30, so jitter is 30/2 = 15.
    return PingScore(saturated(sum / qint32(n)), saturated(differenceSum / qint32(n - 1)));
}

QString PingScore::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("PingScore::toString")));
    builder.add(QStringLiteral("m_latencyInMillis"), QString::number(m_latencyInMillis));
    builder.add(QStringLiteral("m_jitterInMillis"), QString::number(m_jitterInMillis));
    return builder.toString();
}
