#pragma once

#include "permission_watchers/permission_watcher.h"
#include "persistent_data_entities/permissions/global_permissions.h"

// Whether the requester may see the personal details of other users: an
// Active administrator may, others by their effective global permission.
class CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher : public PermissionWatcher {
public:
    CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher(qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

    // The same rule for a requester record at hand over the basic global
    // layer at hand, for callers that decide for many requesters at once.
    static bool isGranted(const User &requester, const GlobalPermissions &basicGlobalPermissions);
};
