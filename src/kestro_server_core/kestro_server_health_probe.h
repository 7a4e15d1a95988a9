#pragma once

#include "persistent_data_entities/health/kestro_server_health.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class CpuUseInfoMonitor;
class DiskUseInfoMonitor;
class Engine;
class KestroServer;

// The server's health figures for administrators: uptime, disk use of the
// database and the attachments, memory and CPU use. The disk and CPU figures
// are the latest values of monitors that sample on their own threads; memory
// is read on the spot. A new snapshot is taken at most once a second, so
// frequent requests cost one sample per second. The traffic figures are not
// measured and are always 0.
//
// Main thread only.
class KestroServerHealthProbe : public QObject
{
public:
    // The server is the parent; sampling starts at once.
    KestroServerHealthProbe(Engine *engine, const QString &attachmentsDir, KestroServer *server);

    // The snapshot, refreshed first when it is more than 1,000 ms old.
    const KestroServerHealth &serverHealth();

private:
    KestroServerHealth m_serverHealth;
    qint64 m_startUtcMillis;
    qint64 m_lastSamplingUtcMillis = 0;
    CpuUseInfoMonitor *m_cpuUseInfoMonitor;
    DiskUseInfoMonitor *m_databaseDiskUseInfoMonitor;
    DiskUseInfoMonitor *m_attachmentsDiskUseInfoMonitor;
};
