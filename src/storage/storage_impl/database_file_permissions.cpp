/*
 * Creates the database file with an owner-only read and write mode when nothing is at the path. It
 * also warns when an existing regular file grants read access to its group or to others.
 */
#include "storage/storage_impl/database_file_permissions.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

bool DatabaseFilePermissions::createOwnerOnlyIfMissing(const QString &path)
{
    const QFileInfo info(path);
    // QFileInfo::exists follows links and is false for a dangling link, so isSymLink keeps this
    // from creating the link's target.
    if (info.exists() || info.isSymLink())
        return true;
    // A failed open still counts as success when something now exists at the path.
    QFile file(path);
    // NewOnly: a file that appeared meanwhile is left as it is.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || QFileInfo::exists(path);
}

void DatabaseFilePermissions::warnIfReadableByOthers(const QString &path)
{
    const QFileInfo info(path);
    // Directories and missing paths produce no warning.
    if (!info.isFile())
        return;
    const QFileDevice::Permissions permissions = info.permissions();
    // Only the group and other read bits are checked; write bits for others do not trigger the
    // warning.
    if (!(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther)))
        return;
    qWarning().noquote() << QStringLiteral("The database file %1 may be read by other users of this machine, and it "
                                           "holds the server's private key and every password hash. Make it "
                                           "readable by the server's user only (chmod 600).")
                                .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
}
