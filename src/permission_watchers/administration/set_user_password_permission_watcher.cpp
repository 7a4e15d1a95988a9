/*
 * Decides whether the requester may change a user's password. An administrator may change
 * anyone's; others may change only their own, when they are forced to change it or their effective
 * global canChangePassword is exactly Granted.
 */
#include "permission_watchers/administration/set_user_password_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/user/user.h"
#include "permission_watchers/effective_permissions.h"

SetUserPasswordPermissionWatcher::SetUserPasswordPermissionWatcher(qint64 userId, qint64 requesterUserId,
                                                                   Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_userId(userId)
{
    update();
}

PermissionWatcher *SetUserPasswordPermissionWatcher::clone(QObject *parent) const
{
    return new SetUserPasswordPermissionWatcher(m_userId, m_requesterUserId, m_engine, parent);
}

Permission SetUserPasswordPermissionWatcher::determinePermission() const
{
    if (isRequesterAdmin()) {
        return Permission(true);
    }
    // Non-admins are refused for other users before any lookup, with no reason given.
    if (m_userId != m_requesterUserId) {
        return Permission(false);
    }
    const User requester = m_engine->userEngine()->findUserByUserId(m_requesterUserId);
    if (requester.isNull()) {
        return Permission(false);
    }
    // A forced change is allowed even where the global permission would not grant changing the
    // password.
    if (requester.properties().isUserForcedToChangeItsPassword()) {
        return Permission(true);
    }
    return Permission(effectiveGlobalPermissions(m_requesterUserId, m_engine).canChangePassword()
                      == PermissionState::Granted);
}
