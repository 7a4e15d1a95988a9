/*
 * Connects each disk monitor to the worker of its path, which it shares with other monitors of the
 * same native path, and keeps the latest sample.
 */
#include "system_info_kit/impl/disk_use_info_monitor_impl.h"

#include "system_info_kit/impl/disk_use_info_worker.h"

namespace system_info_kit_impl {

DiskUseInfoMonitorImpl::DiskUseInfoMonitorImpl(const QString &path, QObject *parent)
    : DiskUseInfoMonitor(path, parent)
{
    qRegisterMetaType<DiskUseInfo>("DiskUseInfo");
    DiskUseInfoWorker *worker = DiskUseInfoWorker::findOrCreate(this->path());
    connect(worker, &DiskUseInfoWorker::diskUseInfoChanged, this, &DiskUseInfoMonitorImpl::onDiskUseInfoChanged);
    connect(this, &QObject::destroyed, worker, &SamplingThread::scheduleReevaluation);
    worker->reevaluate();
}

void DiskUseInfoMonitorImpl::onDiskUseInfoChanged(const DiskUseInfo &diskUseInfo)
{
    // The sample is stored before changed(), so slots that read diskUseInfo() get the new sample.
    m_diskUseInfo = diskUseInfo;
    emit changed();
}

} // namespace system_info_kit_impl
