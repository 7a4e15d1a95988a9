/*
 * Decides whether the requester may search for users. The requester must exist and be Active. An
 * administrator is always allowed. Anyone else is allowed when the server's basic global
 * permissions let users create a private or a public room. Each refusal carries a reason.
 */
#include "permission_watchers/src/administration/search_user_permission_watcher.h"

#include "engine/src/engine.h"
#include "engine/src/engine_error.h"
#include "engine/src/user_engine.h"
#include "persistent_data_entities/src/user/user.h"
#include "engine/src/server_property_engine.h"
#include "persistent_data_entities/src/permissions/global_permissions.h"

SearchUserPermissionWatcher::SearchUserPermissionWatcher(qint64 requesterUserId, Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
{
    update();
}

PermissionWatcher *SearchUserPermissionWatcher::clone(QObject *parent) const
{
    return new SearchUserPermissionWatcher(m_requesterUserId, m_engine, parent);
}

Permission SearchUserPermissionWatcher::determinePermission() const
{
    // A requester unknown to the user engine is refused with the user-not-found reason.
    const User requester = m_engine->userEngine()->findUserByUserId(m_requesterUserId);
    if (requester.isNull()) {
        return Permission(false, EngineError::userNotFound(m_requesterUserId));
    }
    // The status test comes before the admin test, so an administrator who is not Active is
    // refused.
    if (requester.status() != UserStatus::Active) {
        return Permission(false, QStringLiteral("UserStatus must be active."));
    }
    if (requester.isAdmin()) {
        return Permission(true);
    }
    // The server-wide layer alone: personal permissions do not open the search.
    const GlobalPermissions basic = m_engine->serverPropertyEngine()->basicGlobalPermissions();
    // Either permission being anything but Denied is enough. For example, private Denied and
    // public Allowed grants the search.
    if (basic.canCreatePrivateRoom() != PermissionState::Denied
        || basic.canCreatePublicRoom() != PermissionState::Denied) {
        return Permission(true);
    }
    // Reached only when both creation permissions are Denied.
    return Permission(false, QStringLiteral("Denied in PermissionConfig."));
}
