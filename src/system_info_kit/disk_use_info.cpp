/*
 * Builds and prints the disk use value; only the four-argument constructor marks it non-null, and
 * it stores the path as given.
 */
#include "system_info_kit/disk_use_info.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

DiskUseInfo::DiskUseInfo(const QString &path, qint64 bytesTotal, qint64 bytesFree, qint64 bytesUsed)
    : m_isNull(false)
    , m_path(path)
    , m_bytesTotal(bytesTotal)
    , m_bytesFree(bytesFree)
    , m_bytesUsed(bytesUsed)
{
}

QString DiskUseInfo::toString() const
{
    DebugStringBuilder builder(QStringLiteral("DiskUseInfo"));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_path"), m_path);
    // Byte counts print as whole decimal numbers, so a 500 GB volume prints as 500000000000.
    builder.add(QStringLiteral("m_bytesTotal"), QString::number(m_bytesTotal));
    builder.add(QStringLiteral("m_bytesFree"), QString::number(m_bytesFree));
    builder.add(QStringLiteral("m_bytesUsed"), QString::number(m_bytesUsed));
    return builder.toString();
}
