#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may see the personal details of other users: an
// Active administrator may, others by their effective global permission.
class CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher : public PermissionWatcher {
public:
    CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher(qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;
};
