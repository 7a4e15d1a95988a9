/*
 * Decides whether the requester may renew a user's web API access token through three checks in
 * order. An administrator is granted for any target. Anyone else is refused for a target other
 * than himself. For his own token, the answer is his effective global canRenewWebApiAccessToken
 * state.
 */
#include "permission_watchers/administration/can_renew_web_api_access_token_permission_watcher.h"

#include "permission_watchers/effective_permissions.h"

CanRenewWebApiAccessTokenPermissionWatcher::CanRenewWebApiAccessTokenPermissionWatcher(qint64 targetUserId,
                                                                                       qint64 requesterUserId,
                                                                                       Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_targetUserId(targetUserId)
{
    update();
}

PermissionWatcher *CanRenewWebApiAccessTokenPermissionWatcher::clone(QObject *parent) const
{
    return new CanRenewWebApiAccessTokenPermissionWatcher(m_targetUserId, m_requesterUserId, m_engine, parent);
}

Permission CanRenewWebApiAccessTokenPermissionWatcher::determinePermission() const
{
    if (isRequesterAdmin()) {
        return Permission(true);
    }
    // A non-admin aiming at another user is refused before any permission set is built, with no
    // reason given.
    if (m_targetUserId != m_requesterUserId) {
        return Permission(false);
    }
    // Only an exact Granted grants; any other state refuses.
    return Permission(effectiveGlobalPermissions(m_requesterUserId, m_engine).canRenewWebApiAccessToken()
                      == PermissionState::Granted);
}
