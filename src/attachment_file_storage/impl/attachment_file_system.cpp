#include "attachment_file_storage/impl/attachment_file_system.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace attachment_file_storage_impl {

bool ensureDirectoryExists(const QString &dirPath)
{
    if (QDir::isRelativePath(dirPath)) {
        return false;
    }
    const QFileInfo info(dirPath);
    if (info.isDir()) {
        return true;
    }
    QDir().mkpath(info.absoluteFilePath());
    return QFileInfo(info.absoluteFilePath()).isDir();
}

bool removeFileAndEmptyDirectories(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (info.exists() || info.isSymLink()) {
        if (!QFile::remove(info.absoluteFilePath())) {
            return false;
        }
    }
    removeEmptyHashDirectories(filePath);
    return true;
}

void removeEmptyHashDirectories(const QString &filePath)
{
    QDir dir = QFileInfo(filePath).absoluteDir();
    // The second and the first hash directory; rmdir refuses a directory
    // that is not empty, so a failure simply ends the walk.
    for (int level = 0; level < 2; ++level) {
        const QString path = dir.absolutePath();
        if (!dir.cdUp() || !dir.rmdir(path)) {
            return;
        }
    }
}

} // namespace attachment_file_storage_impl
