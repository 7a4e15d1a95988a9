#include "permission_watchers/administration/can_see_other_users_properties_personal_details_permission_watcher.h"

#include "permission_watchers/effective_permissions.h"

CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher::CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher(
    qint64 requesterUserId, Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
{
    update();
}

PermissionWatcher *CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher::clone(QObject *parent) const
{
    return new CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher(m_requesterUserId, m_engine, parent);
}

Permission CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher::determinePermission() const
{
    if (isRequesterAdmin()) {
        return Permission(true);
    }
    return Permission(
        effectiveGlobalPermissions(m_requesterUserId, m_engine).canSeeOtherUsersPropertiesPersonalDetails()
        == PermissionState::Granted);
}
