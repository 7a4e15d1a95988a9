/*
 * Decides whether the requester may move another user from one status to another. The requester
 * must be an administrator and not the target. The target must exist, his current status must be
 * in the caller's expected list, and that status must permit passing to the new one. Each refusal
 * after the first carries a reason naming what failed.
 */
#include "permission_watchers/administration/set_user_status_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/user/user.h"

SetUserStatusPermissionWatcher::SetUserStatusPermissionWatcher(qint64 userId,
                                                               const QList<UserStatus> &expectedUserStatuses,
                                                               UserStatus newUserStatus, qint64 requesterUserId,
                                                               Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_userId(userId)
    , m_expectedUserStatuses(expectedUserStatuses)
    , m_newUserStatus(newUserStatus)
{
    update();
}

PermissionWatcher *SetUserStatusPermissionWatcher::clone(QObject *parent) const
{
    return new SetUserStatusPermissionWatcher(m_userId, m_expectedUserStatuses, m_newUserStatus, m_requesterUserId,
                                              m_engine, parent);
}

Permission SetUserStatusPermissionWatcher::determinePermission() const
{
    if (!isRequesterAdmin()) {
        return Permission(false);
    }
    if (m_userId == m_requesterUserId) {
        return Permission(false, QStringLiteral("You can't set user status for yourself."));
    }
    const User user = m_engine->userEngine()->findUserByUserId(m_userId);
    if (user.isNull()) {
        return Permission(false, EngineError::userNotFound(m_userId));
    }
    // An empty expected list refuses every target, since contains never matches.
    if (!m_expectedUserStatuses.contains(user.status())) {
        return Permission(false, QStringLiteral("Wrong current UserStatus: ") + user.status().name());
    }
    // Both checks are needed: a status listed as expected is still refused if it may not pass to
    // m_newUserStatus, and the message names the user and both statuses.
    if (!user.status().isTransitionAllowed(m_newUserStatus)) {
        return Permission(false,
                          QStringLiteral("Wrong user status transition for user %1: from %2 to %3")
                              .arg(user.displayName(), user.status().name(), m_newUserStatus.name()));
    }
    return Permission(true);
}
