/*
 * Measures each tick of a repeating timer against the previous one on a monotonic clock, and logs
 * the excess lateness when it passes the threshold.
 */
#include "qtaux/qtaux_core/timers/event_loop_freeze_logger.h"

#include <QtCore/QDebug>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <chrono>

namespace {

constexpr int kTickIntervalMs = 100;
// A tick later than this beyond its interval counts as a freeze.
constexpr qint64 kFreezeThresholdMs = 100;

qint64 monotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

EventLoopFreezeLogger::EventLoopFreezeLogger(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_lastTickTime(monotonicMs())
{
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kTickIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &EventLoopFreezeLogger::onService);
    m_timer->start();
}

void EventLoopFreezeLogger::onService()
{
    const qint64 now = monotonicMs();
    // Lateness beyond the expected interval: ticks 350 ms apart give 250, which is logged; ticks
    // 180 ms apart give 80, which is not.
    const qint64 delay = now - m_lastTickTime - kTickIntervalMs;
    m_lastTickTime = now;
    if (delay > kFreezeThresholdMs)
        qWarning() << "Freeze for" << delay << "millis in" << QThread::currentThread()->objectName();
}
