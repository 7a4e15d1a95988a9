/*
 * Decides whether the requester may change a user's profile. The target must exist and not be
 * under deletion; after that, either the target himself or an administrator is granted.
 */
#include "permission_watchers/administration/update_user_profile_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/user/user.h"

UpdateUserProfilePermissionWatcher::UpdateUserProfilePermissionWatcher(qint64 userId, qint64 requesterUserId,
                                                                       Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_userId(userId)
{
    update();
}

PermissionWatcher *UpdateUserProfilePermissionWatcher::clone(QObject *parent) const
{
    return new UpdateUserProfilePermissionWatcher(m_userId, m_requesterUserId, m_engine, parent);
}

Permission UpdateUserProfilePermissionWatcher::determinePermission() const
{
    const User user = m_engine->userEngine()->findUserByUserId(m_userId);
    if (user.isNull()) {
        return Permission(false, EngineError::userNotFound(m_userId));
    }
    // The deletion check precedes the self and admin checks, so nobody, not even an administrator
    // or the user himself, may edit a user being deleted.
    if (user.status() == UserStatus::DeletionInProgress) {
        return Permission(false, QStringLiteral("User deletion is in progress."));
    }
    if (m_userId == m_requesterUserId || isRequesterAdmin()) {
        return Permission(true);
    }
    return Permission(false);
}
