#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may search the users: an Active administrator may;
// an Active user may when the server-wide basic global permissions let users
// create private or public rooms (his personal permissions do not count).
class SearchUserPermissionWatcher : public PermissionWatcher {
public:
    SearchUserPermissionWatcher(qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;
};
