/*
 * Builds a MemoryUseInfo from the machine's physical memory and the process's resident size, both
 * read through ProcFileReader, and renders it for debug output. current() reads the two sources in
 * turn and stops at the first failure. A result is therefore either fully filled or the null
 * value. toString() lists the null flag and all three figures.
 */
#include "system_info_kit/memory_use_info.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "system_info_kit/impl/proc_file_reader.h"

#include <QtCore/QDebug>

using system_info_kit_impl::ProcFileReader;

// The only constructor that clears m_isNull: any value built from figures counts as non-null, even
// when every figure is 0.
MemoryUseInfo::MemoryUseInfo(quint64 totalPhysicalBytes, quint64 availablePhysicalBytes,
                             quint64 processWorkingSetBytes)
    : m_isNull(false)
    , m_totalPhysicalBytes(totalPhysicalBytes)
    , m_availablePhysicalBytes(availablePhysicalBytes)
    , m_processWorkingSetBytes(processWorkingSetBytes)
{
}

MemoryUseInfo MemoryUseInfo::current()
{
    ProcFileReader::PhysicalMemory memory;
    if (!ProcFileReader::readPhysicalMemory(&memory)) {
        QMessageLogger().critical() << "Error on GlobalMemoryStatusEx call";
        return MemoryUseInfo();
    }
    // Reached only when the machine figures were read; a failure here discards them too.
    quint64 residentBytes = 0;
    if (!ProcFileReader::readProcessResidentBytes(&residentBytes)) {
        QMessageLogger().critical() << "Error on GetProcessMemoryInfo call";
        return MemoryUseInfo();
    }
    return MemoryUseInfo(memory.totalBytes, memory.availableBytes, residentBytes);
}

QString MemoryUseInfo::toString() const
{
    DebugStringBuilder builder(QStringLiteral("MemoryUseInfo"));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_totalPhysicalBytes"), QString::number(m_totalPhysicalBytes));
    builder.add(QStringLiteral("m_availablePhysicalBytes"), QString::number(m_availablePhysicalBytes));
    builder.add(QStringLiteral("m_processWorkingSetBytes"), QString::number(m_processWorkingSetBytes));
    return builder.toString();
}
