/*
 * Connects each CPU monitor to the shared sampling worker, copies every sample it emits, and lets
 * the worker recheck its listeners as monitors come and go.
 */
#include "system_info_kit/impl/cpu_use_info_monitor_impl.h"

#include "system_info_kit/impl/cpu_use_info_worker.h"

namespace system_info_kit_impl {

CpuUseInfoMonitorImpl::CpuUseInfoMonitorImpl(QObject *parent)
    : CpuUseInfoMonitor(parent)
{
    qRegisterMetaType<CpuUseInfo>("CpuUseInfo");
    CpuUseInfoWorker *worker = CpuUseInfoWorker::instance();
    // Samples cross from the sampling thread as queued copies.
    connect(worker, &CpuUseInfoWorker::cpuUseInfoChanged, this, &CpuUseInfoMonitorImpl::onCpuUseInfoChanged);
    connect(this, &QObject::destroyed, worker, &SamplingThread::scheduleReevaluation);
    // Called after the connect, so the worker's listener check already counts this monitor.
    worker->reevaluate();
}

void CpuUseInfoMonitorImpl::onCpuUseInfoChanged(const CpuUseInfo &cpuUseInfo)
{
    m_cpuUseInfo = cpuUseInfo;
    emit changed();
}

} // namespace system_info_kit_impl
