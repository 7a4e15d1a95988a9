#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

// The volume that holds a path and the bytes used under the path. Null when
// the path is neither a file nor a directory.
class DiskUseInfo
{
public:
    // The null value: empty path, all numbers 0.
    DiskUseInfo() = default;
    DiskUseInfo(const QString &path, qint64 bytesTotal, qint64 bytesFree, qint64 bytesUsed);

    bool isNull() const { return m_isNull; }
    // The watched path, with native separators.
    QString path() const { return m_path; }
    // Size of the volume.
    qint64 bytesTotal() const { return m_bytesTotal; }
    // Free bytes of the volume, including those reserved for the superuser.
    qint64 bytesFree() const { return m_bytesFree; }
    // Size of a file, or the sum of the sizes of the visible regular files
    // below a directory.
    qint64 bytesUsed() const { return m_bytesUsed; }

    // "DiskUseInfo[m_path=..., m_bytesTotal=..., ...]", or "DiskUseInfo[Null]".
    QString toString() const;

private:
    bool m_isNull = true;
    QString m_path;
    qint64 m_bytesTotal = 0;
    qint64 m_bytesFree = 0;
    qint64 m_bytesUsed = 0;
};

Q_DECLARE_METATYPE(DiskUseInfo)
