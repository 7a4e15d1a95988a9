#pragma once

#include "system_info_kit/cpu_use_info.h"

#include <QtCore/QObject>

// The latest CPU use of the system, of the own process and of its first
// thread, sampled once a second by the process's one CPU sampling thread, which
// runs while at least one monitor exists. Make, use and destroy monitors in the
// application's thread.
class CpuUseInfoMonitor : public QObject
{
    Q_OBJECT

public:
    // A new monitor owned by the parent.
    static CpuUseInfoMonitor *create(QObject *parent);

    // The latest sample; null until the first one after construction arrives.
    virtual const CpuUseInfo &cpuUseInfo() const = 0;

signals:
    // After each new sample has been stored.
    void changed();

protected:
    explicit CpuUseInfoMonitor(QObject *parent);
};
