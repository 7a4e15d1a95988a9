#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may renew the target user's web API access token: an
// Active administrator anyone's; a user his own by his effective global
// permission.
class CanRenewWebApiAccessTokenPermissionWatcher : public PermissionWatcher {
public:
    CanRenewWebApiAccessTokenPermissionWatcher(qint64 targetUserId, qint64 requesterUserId, Engine *engine,
                                               QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_targetUserId;
};
