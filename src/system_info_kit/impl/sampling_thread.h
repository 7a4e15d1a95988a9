#pragma once

#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QWaitCondition>

namespace system_info_kit_impl {

// A thread that takes a sample every second, inside ExecutionMonitor::execute,
// while its sample signal has at least one receiver. The object lives in the
// application's thread; only sample() runs in the sampling thread.
class SamplingThread : public QThread
{
    Q_OBJECT

public:
    static constexpr int kSamplePeriodMs = 1000;
    static constexpr int kStopTimeoutMs = 2000;
    static constexpr int kTerminateTimeoutMs = 100;

    // With a receiver of the sample signal, starts the thread at the lowest
    // priority unless it runs; without one, stops a running thread and calls
    // onNoListeners(). Call in the object's thread.
    void reevaluate();
    // reevaluate() by a zero-delay single-shot call in the object's thread:
    // after a monitor is destroyed its connections are gone only then.
    void scheduleReevaluation();

protected:
    explicit SamplingThread(QObject *parent = nullptr);

    virtual bool hasListeners() const = 0;
    // Takes one sample and emits it. Runs in the sampling thread; a long
    // sample should give up when isInterruptionRequested() turns true.
    virtual void sample() = 0;
    // After reevaluate() found no receiver (and stopped the thread).
    virtual void onNoListeners() {}

    // Asks the thread to end and waits up to 2 s; a thread still running then
    // is terminated, which only a sample that ignores the request leads to.
    // Every subclass calls it in its destructor, while sample() is still its own.
    void stopThread();

    void run() override;

private:
    // Sleeps the sample period unless the thread is asked to end first.
    void sleepUntilNextSample();

    QMutex m_sleepMutex;
    QWaitCondition m_sleepCondition;
};

} // namespace system_info_kit_impl
