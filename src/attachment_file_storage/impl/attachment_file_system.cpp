#include "attachment_file_storage/impl/attachment_file_system.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

#include <utility>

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
    // Each missing level is made owner-only, outermost first; one that
    // another caller made meanwhile is as good.
    QStringList missing;
    for (QFileInfo level(info.absoluteFilePath()); !level.exists() && !level.isRoot();
         level = QFileInfo(level.absolutePath())) {
        missing.prepend(level.absoluteFilePath());
    }
    for (const QString &path : std::as_const(missing)) {
        if (!QDir().mkdir(path, kAttachmentDirectoryPermissions) && !QFileInfo(path).isDir()) {
            return false;
        }
    }
    return QFileInfo(info.absoluteFilePath()).isDir();
}

int restrictDirectoryModes(const QString &rootPath)
{
    const QFileInfo root(rootPath);
    if (!root.isDir() || root.isSymLink()) {
        return 0;
    }
    int changed = 0;
    const auto restrict = [&changed](const QString &path) {
        // The "user" bits say what this process may do, not the mode.
        const QFileDevice::Permissions mode =
            QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        if (mode != kAttachmentDirectoryPermissions && QFile::setPermissions(path, kAttachmentDirectoryPermissions)) {
            ++changed;
        }
    };
    restrict(root.absoluteFilePath());
    // Only the two hash levels: the files below already are the owner's only.
    QDirIterator first(root.absoluteFilePath(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (first.hasNext()) {
        const QString firstPath = first.next();
        if (first.fileInfo().isSymLink()) {
            continue;
        }
        restrict(firstPath);
        QDirIterator second(firstPath, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        while (second.hasNext()) {
            const QString secondPath = second.next();
            if (!second.fileInfo().isSymLink()) {
                restrict(secondPath);
            }
        }
    }
    return changed;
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
