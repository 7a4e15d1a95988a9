#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may read the room's messages and attachments: only
// its members may, administrators included.
class ReadRoomContentPermissionWatcher : public PermissionWatcher
{
public:
    ReadRoomContentPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_roomId;
};
