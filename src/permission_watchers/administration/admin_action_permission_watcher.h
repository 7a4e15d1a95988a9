#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may do what only administrators may: he must be an
// Active administrator.
class AdminActionPermissionWatcher : public PermissionWatcher {
public:
    AdminActionPermissionWatcher(qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;
};
