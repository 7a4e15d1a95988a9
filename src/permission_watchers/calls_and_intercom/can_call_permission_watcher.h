#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may start a call in the room: he must be allowed to
// listen and talk there, and in a private room so must every other member.
// A missing room is denied without reason.
class CanCallPermissionWatcher : public PermissionWatcher {
public:
    CanCallPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_roomId;
};
