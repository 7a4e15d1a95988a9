#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may make the target member of a public room a
// moderator or take that role away: a member who is its moderator or an
// Active administrator may, as long as the role changes and the room keeps
// at least one moderator.
class SetPublicRoomModeratorPermissionWatcher : public PermissionWatcher
{
public:
    SetPublicRoomModeratorPermissionWatcher(qint64 roomId, qint64 targetUserId, bool newIsModerator,
                                            qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_roomId;
    qint64 m_targetUserId;
    bool m_newIsModerator;
};
