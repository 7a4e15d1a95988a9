/*
 * Runs sample() in a loop on a low-priority thread while the subclass reports listeners, sleeping
 * one period between samples on a condition variable so that a stop request ends the sleep at
 * once. reevaluate() starts or stops the thread from the object's thread. stopThread() sets the
 * interruption flag, wakes the sleeper under m_sleepMutex, waits, and as a last step terminates
 * the thread.
 */
#include "system_info_kit/impl/sampling_thread.h"

#include "execution_monitor/execution_monitor.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDebug>
#include <QtCore/QTimer>

namespace system_info_kit_impl {

SamplingThread::SamplingThread(QObject *parent)
    : QThread(parent)
{
}

void SamplingThread::reevaluate()
{
    if (hasListeners()) {
        if (!isRunning())
            start(QThread::LowestPriority);
        return;
    }
    if (isRunning())
        stopThread();
    onNoListeners();
}

void SamplingThread::scheduleReevaluation()
{
    QTimer::singleShot(0, this, &SamplingThread::reevaluate);
}

void SamplingThread::stopThread()
{
    if (!isRunning())
        return;
    requestInterruption();
    {
        // The sleeper checks isInterruptionRequested() while holding this mutex, so taking it here
        // means the request cannot fall between that check and its wait and go unnoticed.
        QMutexLocker locker(&m_sleepMutex);
        m_sleepCondition.wakeAll();
    }
    if (wait(QDeadlineTimer(kStopTimeoutMs)))
        return;
    QMessageLogger().critical() << "Can't normally exit thread. Terminating...";
    terminate();
    wait(QDeadlineTimer(kTerminateTimeoutMs));
}

void SamplingThread::run()
{
    ExecutionMonitor::execute([this] {
        while (!isInterruptionRequested()) {
            sample();
            sleepUntilNextSample();
        }
    });
}

void SamplingThread::sleepUntilNextSample()
{
    const QDeadlineTimer deadline(kSamplePeriodMs);
    QMutexLocker locker(&m_sleepMutex);
    // The loop absorbs spurious wakeups, and the deadline is fixed on entry, so all the waits
    // together last at most one period.
    while (!isInterruptionRequested() && !deadline.hasExpired())
        m_sleepCondition.wait(&m_sleepMutex, deadline);
}

} // namespace system_info_kit_impl
