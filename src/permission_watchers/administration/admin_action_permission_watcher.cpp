/*
 * Decides administrator-only actions: the permission is granted exactly when isRequesterAdmin()
 * holds, and is refused with a reason otherwise.
 */
#include "permission_watchers/administration/admin_action_permission_watcher.h"

AdminActionPermissionWatcher::AdminActionPermissionWatcher(qint64 requesterUserId, Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
{
    // Runs at construction, so the watcher carries a result as soon as it exists.
    update();
}

PermissionWatcher *AdminActionPermissionWatcher::clone(QObject *parent) const
{
    return new AdminActionPermissionWatcher(m_requesterUserId, m_engine, parent);
}

Permission AdminActionPermissionWatcher::determinePermission() const
{
    if (isRequesterAdmin()) {
        return Permission(true);
    }
    return Permission(false, QStringLiteral("Admin rights required"));
}
