/*
 * Samples the server's health figures on demand and caches the result for one second. The
 * constructor starts one CPU monitor and two disk monitors, one on the database file and one on
 * the attachments directory. serverHealth combines their latest values with the current memory
 * figures into one KestroServerHealth.
 */
#include "kestro_server_core/kestro_server_health_probe.h"

#include "engine/engine.h"
#include "kestro_server_core/kestro_server.h"
#include "system_info_kit/cpu_use_info.h"
#include "system_info_kit/cpu_use_info_monitor.h"
#include "system_info_kit/disk_use_info.h"
#include "system_info_kit/disk_use_info_monitor.h"
#include "system_info_kit/memory_use_info.h"

#include <QtCore/QDateTime>

KestroServerHealthProbe::KestroServerHealthProbe(Engine *engine, const QString &attachmentsDir, KestroServer *server)
    : QObject(server)
    , m_startUtcMillis(QDateTime::currentMSecsSinceEpoch())
    , m_cpuUseInfoMonitor(CpuUseInfoMonitor::create(this))
    , m_databaseDiskUseInfoMonitor(DiskUseInfoMonitor::create(engine->databaseFilePathName(), this))
    , m_attachmentsDiskUseInfoMonitor(DiskUseInfoMonitor::create(attachmentsDir, this))
{
}

const KestroServerHealth &KestroServerHealthProbe::serverHealth()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Because the last sampling time starts at 0, the first call always samples. After a sample at
    // 5,000 ms, a call at 6,000 still gets the cached snapshot (5,000 + 1,000 >= 6,000), while one
    // at 6,001 takes a new sample.
    if (m_lastSamplingUtcMillis + 1000 >= now) {
        return m_serverHealth;
    }
    m_lastSamplingUtcMillis = now;
    const DiskUseInfo database = m_databaseDiskUseInfoMonitor->diskUseInfo();
    const DiskUseInfo attachments = m_attachmentsDiskUseInfoMonitor->diskUseInfo();
    const MemoryUseInfo memory = MemoryUseInfo::current();
    const CpuUseInfo cpu = m_cpuUseInfoMonitor->cpuUseInfo();
    // Uptime counts from the probe's own construction.
    m_serverHealth = KestroServerHealth(now - m_startUtcMillis, now, database.bytesTotal(), database.bytesUsed(),
                                        attachments.bytesUsed(), qint64(memory.totalPhysicalBytes()),
                                        qint64(memory.availablePhysicalBytes()), qint64(memory.processWorkingSetBytes()),
                                        cpu.systemCpuPercent(), cpu.processCpuPercent(), cpu.threadCpuPercent(), 0, 0, 0,
                                        0);
    return m_serverHealth;
}
