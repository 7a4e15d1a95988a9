/*
 * Factory of disk use monitors; the base converts the path to native separators once, so path()
 * and the worker lookup use one form.
 */
#include "system_info_kit/disk_use_info_monitor.h"

#include "system_info_kit/impl/disk_use_info_monitor_impl.h"

#include <QtCore/QDir>

DiskUseInfoMonitor::DiskUseInfoMonitor(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(QDir::toNativeSeparators(path))
{
}

DiskUseInfoMonitor *DiskUseInfoMonitor::create(const QString &path, QObject *parent)
{
    return new system_info_kit_impl::DiskUseInfoMonitorImpl(path, parent);
}
