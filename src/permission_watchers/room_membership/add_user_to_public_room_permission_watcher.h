#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may add the user to the public room: he must moderate
// the room or the room must let users add themselves (then anyone may add any
// existing user who is not a member yet).
class AddUserToPublicRoomPermissionWatcher : public PermissionWatcher {
public:
    AddUserToPublicRoomPermissionWatcher(qint64 userId, qint64 roomId, qint64 requesterUserId, Engine *engine,
                                         QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_userId;
    qint64 m_roomId;
};
