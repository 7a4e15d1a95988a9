/*
 * Builds and prints the CPU use value; only the three-argument constructor marks it non-null, so a
 * default-made value stays null.
 */
#include "system_info_kit/cpu_use_info.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

CpuUseInfo::CpuUseInfo(double systemCpuPercent, double processCpuPercent, double threadCpuPercent)
    : m_isNull(false)
    , m_systemCpuPercent(systemCpuPercent)
    , m_processCpuPercent(processCpuPercent)
    , m_threadCpuPercent(threadCpuPercent)
{
}

QString CpuUseInfo::toString() const
{
    DebugStringBuilder builder(QStringLiteral("CpuUseInfo"));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    // QString::number uses the 'g' format with six significant digits, so 12.5 prints as "12.5"
    // and 33.333333 as "33.3333".
    builder.add(QStringLiteral("m_systemCpuPercent"), QString::number(m_systemCpuPercent));
    builder.add(QStringLiteral("m_processCpuPercent"), QString::number(m_processCpuPercent));
    builder.add(QStringLiteral("m_threadCpuPercent"), QString::number(m_threadCpuPercent));
    return builder.toString();
}
