#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may watch the room's intercom video.
class IntercomWatchVideoPermissionWatcher : public PermissionWatcher {
public:
    IntercomWatchVideoPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_roomId;
};
