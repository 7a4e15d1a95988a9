/*
 * Both lists keep first-noted order without duplicates; directories are noted shallowest first, so
 * undo walks them backwards, and it removes files first so that a directory they emptied can go
 * too.
 */
#include "kestro_server_app/impl/start_up_footprint.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace kestro_server_app_impl {

void StartUpFootprint::noteDirectories(const QString &absolutePath)
{
    QList<QString> missing;
    QString path = QDir::cleanPath(absolutePath);
    // Walks up to the first existing ancestor: for /srv/a/b with only /srv present, missing
    // becomes [/srv/a, /srv/a/b].
    while (!path.isEmpty() && !QFileInfo::exists(path)) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).absolutePath();
        // The root is its own parent, which ends the walk.
        if (parent == path) {
            break;
        }
        path = parent;
    }
    for (const QString &directory : missing) {
        if (!m_newDirectories.contains(directory)) {
            m_newDirectories.append(directory);
        }
    }
}

void StartUpFootprint::noteFile(const QString &absolutePath)
{
    if (!QFileInfo::exists(absolutePath) && !m_newFiles.contains(absolutePath)) {
        m_newFiles.append(absolutePath);
    }
}

void StartUpFootprint::undo() const
{
    for (const QString &file : m_newFiles) {
        QFile::remove(file);
    }
    for (auto it = m_newDirectories.crbegin(); it != m_newDirectories.crend(); ++it) {
        // Refused for a directory that is not empty, which then stays.
        QDir().rmdir(*it);
    }
}

} // namespace kestro_server_app_impl
