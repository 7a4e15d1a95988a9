#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may delete the room or clear its history: an Active
// administrator may delete any room; an Active member any private room of
// his; a moderator his public room.
class DeleteRoomPermissionWatcher : public PermissionWatcher {
public:
    DeleteRoomPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_roomId;
};
