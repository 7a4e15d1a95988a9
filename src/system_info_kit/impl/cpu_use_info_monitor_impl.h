/*
 * CPU monitor holding its own copy of the latest sample, replaced from the shared worker's signal
 * and null until the first sample arrives.
 */
#pragma once

#include "system_info_kit/cpu_use_info_monitor.h"

namespace system_info_kit_impl {

class CpuUseInfoMonitorImpl : public CpuUseInfoMonitor
{
    Q_OBJECT

public:
    explicit CpuUseInfoMonitorImpl(QObject *parent);

    const CpuUseInfo &cpuUseInfo() const override { return m_cpuUseInfo; }

private slots:
    void onCpuUseInfoChanged(const CpuUseInfo &cpuUseInfo);

private:
    CpuUseInfo m_cpuUseInfo;
};

} // namespace system_info_kit_impl
