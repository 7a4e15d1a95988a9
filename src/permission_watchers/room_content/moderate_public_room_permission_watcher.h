#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may moderate a public room (rename it, set its
// permissions and its membership options): an Active member who is its
// moderator or an administrator.
class ModeratePublicRoomPermissionWatcher : public PermissionWatcher
{
public:
    ModeratePublicRoomPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_roomId;
};
