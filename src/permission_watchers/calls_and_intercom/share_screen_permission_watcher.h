#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may share his screen in the room.
class ShareScreenPermissionWatcher : public PermissionWatcher {
public:
    ShareScreenPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_roomId;
};
