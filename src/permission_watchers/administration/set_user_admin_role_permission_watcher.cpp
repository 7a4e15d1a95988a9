/*
 * Decides whether the requester may give or take the administrator role of another user. Checks
 * run in order and the first failure decides: the requester must be an administrator and must not
 * target himself. The target must exist, and his role must actually change.
 */
#include "permission_watchers/administration/set_user_admin_role_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/user/user.h"

SetUserAdminRolePermissionWatcher::SetUserAdminRolePermissionWatcher(qint64 userId, qint64 requesterUserId,
                                                                     bool isAdmin, Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_userId(userId)
    , m_isAdmin(isAdmin)
{
    update();
}

PermissionWatcher *SetUserAdminRolePermissionWatcher::clone(QObject *parent) const
{
    return new SetUserAdminRolePermissionWatcher(m_userId, m_requesterUserId, m_isAdmin, m_engine, parent);
}

Permission SetUserAdminRolePermissionWatcher::determinePermission() const
{
    if (!isRequesterAdmin()) {
        return Permission(false);
    }
    // Comparing ids before the lookup means self-targeting is refused even when the id names no
    // stored user.
    if (m_userId == m_requesterUserId) {
        return Permission(false, QStringLiteral("You can't enable or disable the admin role for yourself."));
    }
    const User user = m_engine->userEngine()->findUserByUserId(m_userId);
    if (user.isNull()) {
        return Permission(false, EngineError::userNotFound(m_userId));
    }
    // Example: m_isAdmin true for a user who is already admin is refused as a request that changes
    // nothing.
    if (user.isAdmin() == m_isAdmin) {
        return Permission(false,
                          m_isAdmin ? QStringLiteral("The user already is admin")
                                    : QStringLiteral("The user already is not admin"));
    }
    return Permission(true);
}
