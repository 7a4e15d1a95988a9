/*
 * Runs the batch loop shared by every populator. A green timer triggers createNextBatch through a
 * queued connection. Each batch restarts the meter's stopwatch and makes items until the second
 * runs out or isDone holds. A subclass's prepare runs once at start, then isDone and
 * createNextItem alternate.
 */
#include "initial_data_filler/impl/test_data_populator.h"

#include "initial_data_filler/impl/test_data_filler_context.h"
#include "qtaux/qtaux_core/timers/green_timer.h"

#include <QtCore/QDebug>

namespace initial_data_filler_impl {

TestDataPopulator::TestDataPopulator(TestDataFillerContext *context, const QString &startLine, qint64 intervalMs,
                                     bool logsProgressWhenDone)
    : QObject(context)
    , m_context(context)
    , m_startLine(startLine)
    , m_intervalMs(intervalMs)
    , m_logsProgressWhenDone(logsProgressWhenDone)
{
}

TestDataPopulator::~TestDataPopulator() = default;

Engine *TestDataPopulator::engine() const
{
    return m_context->engine();
}

void TestDataPopulator::startAndDeleteLaterWhenDone()
{
    // A non-null timer marks a populator that has already started.
    if (m_timer) {
        qCritical() << "Already started";
        return;
    }
    qDebug().noquote() << m_startLine;
    // Runs before the timer exists, so the first batch already finds its material.
    prepare();
    m_timer = new GreenTimer(this);
    // Queued, so that an exception of a batch leaves through the event
    // delivery and not through the timer's tick, which then goes on.
    connect(m_timer, &GreenTimer::timeout, this, &TestDataPopulator::createNextBatch, Qt::QueuedConnection);
    m_timer->setInterval(m_intervalMs);
    m_timer->start();
}

void TestDataPopulator::createNextBatch()
{
    if (!m_timer->isActive()) {
        // A call queued before the populator finished.
        return;
    }
    m_progressMeter.startBatch();
    bool finished = false;
    // isDone is checked before every item, so a populator with nothing to make finishes in its
    // first batch without calling createNextItem.
    while (m_progressMeter.hasBatchTimeLeft()) {
        if (isDone()) {
            qDebug() << "Done.";
            m_timer->stop();
            finished = true;
            // done is emitted before deleteLater, and the receiver may start the next populator
            // inside this call. deleteLater defers the destruction, so this object stays valid for
            // the break and the logging below.
            emit done();
            deleteLater();
            break;
        }
        createNextItem();
        m_progressMeter.increment();
    }
    // With logsProgressWhenDone false, the finishing batch logs only "Done.".
    if (!finished || m_logsProgressWhenDone) {
        qDebug().noquote() << m_progressMeter.toString();
    }
}

} // namespace initial_data_filler_impl
