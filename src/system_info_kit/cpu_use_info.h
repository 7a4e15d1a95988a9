#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

// CPU use over the last sampling period, in percent from 0 to 100. Null when
// there is no sample yet or the sample failed.
class CpuUseInfo
{
public:
    // The null value: all percentages 0.
    CpuUseInfo() = default;
    CpuUseInfo(double systemCpuPercent, double processCpuPercent, double threadCpuPercent);

    bool isNull() const { return m_isNull; }
    // Busy time of the whole system.
    double systemCpuPercent() const { return m_systemCpuPercent; }
    // CPU time of the own process, as percent of all CPU time of the system.
    double processCpuPercent() const { return m_processCpuPercent; }
    // CPU time of the watched thread, as percent of the process's CPU time.
    double threadCpuPercent() const { return m_threadCpuPercent; }

    // "CpuUseInfo[m_systemCpuPercent=12.5, ...]", or "CpuUseInfo[Null]".
    QString toString() const;

private:
    bool m_isNull = true;
    double m_systemCpuPercent = 0;
    double m_processCpuPercent = 0;
    double m_threadCpuPercent = 0;
};

Q_DECLARE_METATYPE(CpuUseInfo)
