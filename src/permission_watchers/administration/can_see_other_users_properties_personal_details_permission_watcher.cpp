/*
 * Decides whether the requester may see other users' personal details. determinePermission looks
 * up the requester and the server's basic global permissions and hands both to the static
 * isGranted. Callers deciding for many requesters can call isGranted directly with records they
 * already hold, skipping a lookup per requester.
 */
#include "permission_watchers/administration/can_see_other_users_properties_personal_details_permission_watcher.h"

#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "persistent_data_entities/permissions/permission_state.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_properties.h"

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
    // isGranted copes with a null User itself, so no null check is made before handing over the
    // lookup's result.
    return Permission(isGranted(m_engine->userEngine()->findUserByUserId(m_requesterUserId),
                                m_engine->serverPropertyEngine()->basicGlobalPermissions()));
}

bool CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher::isGranted(
    const User &requester, const GlobalPermissions &basicGlobalPermissions)
{
    if (isActiveAdmin(requester)) {
        return true;
    }
    // A requester with no stored record has no personal layer to read, so he is refused.
    if (requester.isNull()) {
        return false;
    }
    // The one state of effectiveGlobalPermissions this rule reads, layered the
    // same way without building the whole set: it runs for every viewer of a
    // room when the room's name is refreshed.
    const PermissionState state =
        PermissionState(PermissionState::Inherited)
            .overriddenBy(basicGlobalPermissions.canSeeOtherUsersPropertiesPersonalDetails())
            .overriddenBy(
                requester.properties().personalGlobalPermissions().canSeeOtherUsersPropertiesPersonalDetails());
    // The personal layer is applied after the basic one; only a final Granted grants, so Inherited
    // after both layers refuses.
    return state == PermissionState::Granted;
}
