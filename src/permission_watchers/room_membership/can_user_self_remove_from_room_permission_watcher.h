#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may leave the public room by himself: its moderators
// and Active administrators may; others when the room allows self-removing.
class CanUserSelfRemoveFromRoomPermissionWatcher : public PermissionWatcher {
public:
    CanUserSelfRemoveFromRoomPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_roomId;
};
