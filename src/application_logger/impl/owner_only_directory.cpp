#include "application_logger/impl/owner_only_directory.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace application_logger_impl {

bool OwnerOnlyDirectory::makePath(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(absolute).isDir())
        return true;
    // Each level in turn, from the root down; one made meanwhile by another
    // process counts as made.
    qsizetype next = absolute.indexOf(QLatin1Char('/'), 1);
    for (;;) {
        const QString level = next < 0 ? absolute : absolute.left(next);
        if (!QFileInfo(level).isDir() && ::mkdir(QFile::encodeName(level).constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (next < 0)
            break;
        next = absolute.indexOf(QLatin1Char('/'), next + 1);
    }
    return QFileInfo(absolute).isDir();
}

} // namespace application_logger_impl
