#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may listen to the room's intercom audio.
class IntercomListenPermissionWatcher : public PermissionWatcher {
public:
    IntercomListenPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_roomId;
};
