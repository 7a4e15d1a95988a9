/*
 * Holds one sample of a server's resource readings: uptime and sampling time, disk total and use
 * by the database and by attachments, RAM total, free and used, three CPU percentages, and the TCP
 * and UDP rates in each direction. The constructor takes every reading at once and marks the
 * record non-null. toString lays each field out under its member name for logs, in declaration
 * order.
 */
#include "persistent_data_entities/health/kestro_server_health.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

// Every reading is stored as given, with no range check: a negative size or a percentage above 100
// is kept and printed unchanged. m_isNull is set false here, so any sample built through this
// constructor reports itself as non-null, even when all readings are zero.
KestroServerHealth::KestroServerHealth(qint64 serverUptimeInMillis,
                                       qint64 samplingTimestampInMillis,
                                       qint64 totalDiskSpaceInBytes,
                                       qint64 diskSpaceUsedByDatabaseInBytes,
                                       qint64 diskSpaceUsedByAttachmentsInBytes,
                                       qint64 totalRamInBytes,
                                       qint64 freeRamInBytes,
                                       qint64 ramUsedByCurrentProcessInBytes,
                                       double totalCpuUsageInPercents,
                                       double cpuUsageByCurrentProcessInPercents,
                                       double cpuUsageByMainThreadInPercents,
                                       qint32 tcpDataInputInBytesPerSecond,
                                       qint32 tcpDataOutputInBytesPerSecond,
                                       qint32 udpDataInputInBytesPerSecond,
                                       qint32 udpDataOutputInBytesPerSecond)
    : m_isNull(false)
    , m_serverUptimeInMillis(serverUptimeInMillis)
    , m_samplingTimestampInMillis(samplingTimestampInMillis)
    , m_totalDiskSpaceInBytes(totalDiskSpaceInBytes)
    , m_diskSpaceUsedByDatabaseInBytes(diskSpaceUsedByDatabaseInBytes)
    , m_diskSpaceUsedByAttachmentsInBytes(diskSpaceUsedByAttachmentsInBytes)
    , m_totalRamInBytes(totalRamInBytes)
    , m_freeRamInBytes(freeRamInBytes)
    , m_ramUsedByCurrentProcessInBytes(ramUsedByCurrentProcessInBytes)
    , m_totalCpuUsageInPercents(totalCpuUsageInPercents)
    , m_cpuUsageByCurrentProcessInPercents(cpuUsageByCurrentProcessInPercents)
    , m_cpuUsageByMainThreadInPercents(cpuUsageByMainThreadInPercents)
    , m_tcpDataInputInBytesPerSecond(tcpDataInputInBytesPerSecond)
    , m_tcpDataOutputInBytesPerSecond(tcpDataOutputInBytesPerSecond)
    , m_udpDataInputInBytesPerSecond(udpDataInputInBytesPerSecond)
    , m_udpDataOutputInBytesPerSecond(udpDataOutputInBytesPerSecond)
{
}

QString KestroServerHealth::toString() const
{
    // The label comes from a hard-coded qualified method name, so renaming the class leaves the
    // old label in place until this literal is changed too.
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("KestroServerHealth::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    // The 64-bit integers print as plain decimal digits with no grouping; an uptime of one hour
    // prints as 3600000.
    builder.add(QStringLiteral("m_serverUptimeInMillis"), QString::number(m_serverUptimeInMillis));
    builder.add(QStringLiteral("m_samplingTimestampInMillis"), QString::number(m_samplingTimestampInMillis));
    builder.add(QStringLiteral("m_totalDiskSpaceInBytes"), QString::number(m_totalDiskSpaceInBytes));
    builder.add(QStringLiteral("m_diskSpaceUsedByDatabaseInBytes"), QString::number(m_diskSpaceUsedByDatabaseInBytes));
    builder.add(QStringLiteral("m_diskSpaceUsedByAttachmentsInBytes"),
                QString::number(m_diskSpaceUsedByAttachmentsInBytes));
    builder.add(QStringLiteral("m_totalRamInBytes"), QString::number(m_totalRamInBytes));
    builder.add(QStringLiteral("m_freeRamInBytes"), QString::number(m_freeRamInBytes));
    builder.add(QStringLiteral("m_ramUsedByCurrentProcessInBytes"), QString::number(m_ramUsedByCurrentProcessInBytes));
    // Doubles use the 'g' format with six significant digits: 12.3456789 prints as 12.3457, and
    // 0.00001234 as 1.234e-05, so small values switch to exponent form.
    builder.add(QStringLiteral("m_totalCpuUsageInPercents"), QString::number(m_totalCpuUsageInPercents, 'g', 6));
    builder.add(QStringLiteral("m_cpuUsageByCurrentProcessInPercents"),
                QString::number(m_cpuUsageByCurrentProcessInPercents, 'g', 6));
    builder.add(QStringLiteral("m_cpuUsageByMainThreadInPercents"),
                QString::number(m_cpuUsageByMainThreadInPercents, 'g', 6));
    // The four network rates come in TCP then UDP order, input before output, which matches the
    // constructor's parameter order.
    builder.add(QStringLiteral("m_tcpDataInputInBytesPerSecond"), QString::number(m_tcpDataInputInBytesPerSecond));
    builder.add(QStringLiteral("m_tcpDataOutputInBytesPerSecond"), QString::number(m_tcpDataOutputInBytesPerSecond));
    builder.add(QStringLiteral("m_udpDataInputInBytesPerSecond"), QString::number(m_udpDataInputInBytesPerSecond));
    builder.add(QStringLiteral("m_udpDataOutputInBytesPerSecond"), QString::number(m_udpDataOutputInBytesPerSecond));
    return builder.toString();
}
