#pragma once

#include <QtCore/QThread>

// A thread whose event loop runs inside ExecutionMonitor::execute. Named
// "MonitoredThread" until its owner renames it.
class MonitoredThread : public QThread
{
    Q_OBJECT

public:
    explicit MonitoredThread(QObject *parent = nullptr);

protected:
    void run() override;
};
