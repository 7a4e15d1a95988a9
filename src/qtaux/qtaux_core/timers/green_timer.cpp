#include "qtaux/qtaux_core/timers/green_timer.h"

#include "qtaux/qtaux_core/timers/green_timer_context.h"

GreenTimer::GreenTimer(QObject *parent)
    : QObject(parent)
{
}

GreenTimer::~GreenTimer()
{
    // Leave the map at once, so no tick ever reaches a destroyed timer.
    if (m_context)
        m_context->stop(this);
}

void GreenTimer::setInterval(qint64 msec)
{
    m_interval = msec;
}

void GreenTimer::setSingleShot(bool singleShot)
{
    m_singleShot = singleShot;
}

bool GreenTimer::isActive() const
{
    return m_context && m_hasEntry && m_context == GreenTimerContext::find();
}

void GreenTimer::start()
{
    GreenTimerContext *context = GreenTimerContext::current();
    // A timer has one entry at most; one left in another thread's context
    // (a misuse) is dropped rather than left dangling.
    if (m_context && m_context != context)
        m_context->stop(this);
    context->start(this, m_interval);
}

void GreenTimer::start(qint64 msec)
{
    m_interval = msec;
    start();
}

void GreenTimer::stop()
{
    if (m_context && m_context == GreenTimerContext::find())
        m_context->stop(this);
}

void GreenTimer::onTimeout()
{
    // The next expiry counts from now, not from the previous expiry.
    if (!m_singleShot)
        start();
    emit timeout();
}
