#include "system_info_kit/impl/disk_use_info_worker.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QMetaMethod>
#include <QtCore/QStorageInfo>

namespace system_info_kit_impl {

namespace {

const QString kObjectName = QStringLiteral("DiskUseInfoWorker");

// Entries walked between two looks at the interruption request.
constexpr int kEntriesPerInterruptionCheck = 64;

} // namespace

DiskUseInfoWorker::DiskUseInfoWorker(const QString &path, QObject *parent)
    : SamplingThread(parent)
    , m_path(path)
{
    setObjectName(kObjectName);
}

DiskUseInfoWorker::~DiskUseInfoWorker()
{
    stopThread();
}

DiskUseInfoWorker *DiskUseInfoWorker::findOrCreate(const QString &path)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (application) {
        for (QObject *child : application->children()) {
            auto *worker = qobject_cast<DiskUseInfoWorker *>(child);
            if (worker && worker->objectName() == kObjectName && worker->m_path == path)
                return worker;
        }
    }
    // Without an application object the worker has no owner to be found
    // through; it still goes away after its last monitor.
    return new DiskUseInfoWorker(path, application);
}

bool DiskUseInfoWorker::takeSample(const QString &path, DiskUseInfo *info,
                                   const std::function<bool()> &interrupted)
{
    const QFileInfo fileInfo(path);
    qint64 used = 0;
    if (fileInfo.isFile()) {
        used = fileInfo.size();
    } else if (fileInfo.isDir()) {
        // Hidden and system files and symbolic links do not count, nor do hidden
        // directories or linked ones get walked.
        QDirIterator it(path, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        int sinceCheck = 0;
        while (it.hasNext()) {
            if (++sinceCheck == kEntriesPerInterruptionCheck) {
                sinceCheck = 0;
                if (interrupted())
                    return false;
            }
            it.next();
            used += it.fileInfo().size();
        }
    } else {
        *info = DiskUseInfo();
        return true;
    }
    const QStorageInfo storage(fileInfo.isDir() ? fileInfo.absoluteFilePath() : fileInfo.absolutePath());
    *info = DiskUseInfo(path, storage.bytesTotal(), storage.bytesFree(), used);
    return true;
}

bool DiskUseInfoWorker::hasListeners() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&DiskUseInfoWorker::diskUseInfoChanged));
}

void DiskUseInfoWorker::sample()
{
    DiskUseInfo info;
    if (takeSample(m_path, &info, [this] { return isInterruptionRequested(); }))
        emit diskUseInfoChanged(info);
}

void DiskUseInfoWorker::onNoListeners()
{
    // Out of the lookup at once: a monitor of the same path made before the
    // deferred deletion gets a worker of its own.
    setObjectName(QString());
    deleteLater();
}

} // namespace system_info_kit_impl
