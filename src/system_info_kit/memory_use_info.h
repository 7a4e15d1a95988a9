#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Physical memory of the machine and the memory the own process holds in RAM.
class MemoryUseInfo
{
public:
    // The null value: all figures 0.
    MemoryUseInfo() = default;
    MemoryUseInfo(quint64 totalPhysicalBytes, quint64 availablePhysicalBytes, quint64 processWorkingSetBytes);

    // Reads the figures now, in the calling thread. A figure that cannot be
    // read logs a critical line and gives the null value.
    static MemoryUseInfo current();

    bool isNull() const { return m_isNull; }
    quint64 totalPhysicalBytes() const { return m_totalPhysicalBytes; }
    // Memory that can be given to programs now without swapping.
    quint64 availablePhysicalBytes() const { return m_availablePhysicalBytes; }
    // The process's resident memory.
    quint64 processWorkingSetBytes() const { return m_processWorkingSetBytes; }

    // "MemoryUseInfo[m_totalPhysicalBytes=..., ...]", or "MemoryUseInfo[Null]".
    QString toString() const;

private:
    bool m_isNull = true;
    quint64 m_totalPhysicalBytes = 0;
    quint64 m_availablePhysicalBytes = 0;
    quint64 m_processWorkingSetBytes = 0;
};
