#pragma once

#include "system_info_kit/disk_use_info.h"

#include <QtCore/QObject>
#include <QtCore/QString>

// The latest figures of one path: the size and free space of its volume and
// the bytes used under it, sampled once a second by a thread per path that
// runs while at least one monitor of the path exists. Make, use and destroy
// monitors in the application's thread.
class DiskUseInfoMonitor : public QObject
{
    Q_OBJECT

public:
    // A new monitor of the path owned by the parent.
    static DiskUseInfoMonitor *create(const QString &path, QObject *parent);

    // The watched path, with native separators.
    QString path() const { return m_path; }
    // The latest sample; null until the first one after construction arrives,
    // and null in every sample while the path is neither file nor directory.
    virtual DiskUseInfo diskUseInfo() const = 0;

signals:
    // After each new sample has been stored.
    void changed();

protected:
    DiskUseInfoMonitor(const QString &path, QObject *parent);

private:
    const QString m_path;
};
