#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may create a new public room: an Active
// administrator may, another Active user when the global permission grants it.
class CreatePublicRoomPermissionWatcher : public PermissionWatcher
{
public:
    CreatePublicRoomPermissionWatcher(qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;
};
