#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may change the user's profile or picture: the user
// himself or an Active administrator, unless the user does not exist or is
// being deleted.
class UpdateUserProfilePermissionWatcher : public PermissionWatcher {
public:
    UpdateUserProfilePermissionWatcher(qint64 userId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_userId;
};
