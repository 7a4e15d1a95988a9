/*
 * Keeps one Counter per message type, keyed by the type's int value and created the first time
 * that type is timed. onProcessingStarted and onProcessingFinished share a single elapsed timer,
 * so each start must be followed by its finish without another start in between. A timer owned by
 * this object calls dump every kDumpIntervalMillis, which logs windowText and deletes the
 * counters, so each window starts empty.
 */
#include "network_message_processor/impl/network_message_processor_stats.h"

#include <QtCore/QDebug>
#include <QtCore/QTimer>

#include <algorithm>

namespace network_message_processor_impl {

NetworkMessageProcessorStats::NetworkMessageProcessorStats(QObject *parent)
    : QObject(parent)
    , m_dumpTimer(new QTimer(this))
{
    m_dumpTimer->setInterval(kDumpIntervalMillis);
    connect(m_dumpTimer, &QTimer::timeout, this, &NetworkMessageProcessorStats::dump);
    m_dumpTimer->start();
}

NetworkMessageProcessorStats::~NetworkMessageProcessorStats()
{
    // The hash holds raw pointers, so each Counter is deleted here.
    qDeleteAll(m_counters);
}

void NetworkMessageProcessorStats::onProcessingStarted()
{
    m_elapsedTimer.restart();
}

void NetworkMessageProcessorStats::onProcessingFinished(const client_server_protocol::NetworkMessageType &type)
{
    // A finish with no start since construction counts the message with zero time instead of
    // reading an invalid timer.
    addProcessingTime(type, m_elapsedTimer.isValid() ? m_elapsedTimer.nsecsElapsed() : 0);
}

void NetworkMessageProcessorStats::addProcessingTime(const client_server_protocol::NetworkMessageType &type,
                                                     qint64 nanoseconds)
{
    if (nanoseconds >= kLongProcessingNanoseconds) {
        qWarning() << nanoseconds / 1000000 << "millis elapsed by" << type.name();
    }
    // This reference points into the hash. On a type's first message it names a new null slot, and
    // the new Counter is stored through it.
    Counter *&counter = m_counters[type.toInt()];
    if (!counter) {
        counter = new Counter;
        counter->m_type = type.toInt();
    }
    counter->add(nanoseconds);
}

QString NetworkMessageProcessorStats::windowText() const
{
    QList<const Counter *> counters(m_counters.cbegin(), m_counters.cend());
    // The sort is by summed time, largest first: 900 ms over 3 messages is listed before 40 ms
    // over 1000.
    std::sort(counters.begin(), counters.end(), [](const Counter *a, const Counter *b) {
        return a->m_totalNanoseconds > b->m_totalNanoseconds;
    });
    QStringList parts;
    parts.reserve(counters.size());
    for (const Counter *counter : counters) {
        parts.append(client_server_protocol::NetworkMessageType::fromInt(counter->m_type).name() + QLatin1Char(':')
                     + QString::number(counter->m_count) + QLatin1Char(':')
                     + QString::number(counter->totalMilliseconds()));
    }
    return QStringLiteral("NetworkMessageProcessorStats[") + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void NetworkMessageProcessorStats::dump()
{
    qDebug() << windowText();
    qDeleteAll(m_counters);
    m_counters.clear();
}

} // namespace network_message_processor_impl
