/*
 * Decides whether the requester may search users, in steps. A missing or non-Active requester is
 * refused with a reason, and an administrator is granted. Anyone else is granted only when the
 * server-wide basic permissions do not deny creating both private and public rooms.
 */
#include "permission_watchers/administration/search_user_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/user/user.h"
#include "engine/server_property_engine.h"
#include "persistent_data_entities/permissions/global_permissions.h"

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
    const User requester = m_engine->userEngine()->findUserByUserId(m_requesterUserId);
    if (requester.isNull()) {
        return Permission(false, EngineError::userNotFound(m_requesterUserId));
    }
    // The status check comes before the admin check, so an administrator who is not Active is
    // refused too.
    if (requester.status() != UserStatus::Active) {
        return Permission(false, QStringLiteral("UserStatus must be active."));
    }
    if (requester.isAdmin()) {
        return Permission(true);
    }
    // The server-wide layer alone: personal permissions do not open the search.
    const GlobalPermissions basic = m_engine->serverPropertyEngine()->basicGlobalPermissions();
    // Anything but Denied counts here, so an Inherited state for either room kind opens the
    // search.
    if (basic.canCreatePrivateRoom() != PermissionState::Denied
        || basic.canCreatePublicRoom() != PermissionState::Denied) {
        return Permission(true);
    }
    return Permission(false, QStringLiteral("Denied in PermissionConfig."));
}
