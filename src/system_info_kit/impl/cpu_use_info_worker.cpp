/*
 * Process-wide CPU sampler: each sample reads the system, process and watched-thread counters,
 * feeds them to the calculator and emits the result to the connected monitors.
 */
#include "system_info_kit/impl/cpu_use_info_worker.h"

#include "system_info_kit/impl/proc_file_reader.h"

#include <QtCore/QDebug>
#include <QtCore/QMetaMethod>

namespace system_info_kit_impl {

CpuUseInfoWorker *CpuUseInfoWorker::instance()
{
    // Function-local static: built on the first call with thread-safe initialisation and destroyed
    // at exit, where the destructor stops the thread.
    static CpuUseInfoWorker worker;
    return &worker;
}

CpuUseInfoWorker::CpuUseInfoWorker() = default;

CpuUseInfoWorker::~CpuUseInfoWorker()
{
    stopThread();
}

bool CpuUseInfoWorker::hasListeners() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&CpuUseInfoWorker::cpuUseInfoChanged));
}

void CpuUseInfoWorker::sample()
{
    emit cpuUseInfoChanged(takeSample());
}

CpuUseInfo CpuUseInfoWorker::takeSample()
{
    // The thread is looked up only once; if that fails, the id stays negative, readThreadCpuTimes
    // rejects it, and every later sample is null.
    if (!m_watchedThreadLookedUp) {
        m_watchedThreadLookedUp = true;
        m_watchedThreadId = ProcFileReader::firstThreadId();
        if (m_watchedThreadId < 0)
            QMessageLogger().critical() << "Error on CreateToolhelp32Snapshot call";
    }

    CpuUseInfoCalculator::Reading reading;
    if (!ProcFileReader::readSystemCpuTimes(&reading.system)) {
        QMessageLogger().critical() << "Error on GetSystemTimes call";
        // Returning before update() keeps the calculator's previous reading, so the next good
        // sample spans the time since the last good one.
        return CpuUseInfo();
    }
    if (!ProcFileReader::readProcessCpuTimes(&reading.process)) {
        QMessageLogger().critical() << "Error on GetProcessTimes call";
        return CpuUseInfo();
    }
    if (!ProcFileReader::readThreadCpuTimes(m_watchedThreadId, &reading.thread)) {
        QMessageLogger().critical() << "Error on GetThreadTimes call";
        return CpuUseInfo();
    }
    return m_calculator.update(reading);
}

} // namespace system_info_kit_impl
