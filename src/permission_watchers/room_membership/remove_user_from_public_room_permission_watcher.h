#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may remove the user from the public room: one who
// moderates it may remove others; anyone may leave when the room allows it
// (moderators always may). The last moderator can never be removed.
class RemoveUserFromPublicRoomPermissionWatcher : public PermissionWatcher {
public:
    RemoveUserFromPublicRoomPermissionWatcher(qint64 userId, qint64 roomId, qint64 requesterUserId, Engine *engine,
                                              QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_userId;
    qint64 m_roomId;
};
