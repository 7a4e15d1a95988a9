#pragma once

#include "system_info_kit/disk_use_info.h"
#include "system_info_kit/impl/sampling_thread.h"

#include <QtCore/QString>

#include <functional>

namespace system_info_kit_impl {

// The sampling thread of one watched path, shared by every monitor of that
// path: a child of the application object named "DiskUseInfoWorker", deleted
// once its last monitor is gone.
class DiskUseInfoWorker final : public SamplingThread
{
    Q_OBJECT

public:
    DiskUseInfoWorker(const QString &path, QObject *parent);
    ~DiskUseInfoWorker() override;

    // The worker of exactly this path among the direct children of the
    // application object, or a new one there. Call in the application's thread.
    static DiskUseInfoWorker *findOrCreate(const QString &path);

    // Samples the path: the volume's size and free bytes and the bytes used
    // under the path; null for a path that is neither file nor directory.
    // Returns false, leaving info untouched, when interrupted() turned true
    // during the directory walk.
    static bool takeSample(const QString &path, DiskUseInfo *info, const std::function<bool()> &interrupted);

    QString path() const { return m_path; }

signals:
    void diskUseInfoChanged(const DiskUseInfo &diskUseInfo);

protected:
    bool hasListeners() const override;
    void sample() override;
    void onNoListeners() override;

private:
    const QString m_path;
};

} // namespace system_info_kit_impl
