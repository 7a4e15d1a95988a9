#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may change the user's password: an Active
// administrator may change anyone's; a user his own when he is forced to
// change it or his effective global permission allows it.
class SetUserPasswordPermissionWatcher : public PermissionWatcher {
public:
    SetUserPasswordPermissionWatcher(qint64 userId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_userId;
};
