#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether users may join the public room by themselves: an Active
// administrator may; others when the room allows self-adding.
class CanUserSelfAddToRoomPermissionWatcher : public PermissionWatcher {
public:
    CanUserSelfAddToRoomPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_roomId;
};
