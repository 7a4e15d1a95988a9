#pragma once

#include "permission_watchers/room_creation/create_public_room_permission_watcher.h"

// Whether the requester may create a public room as a copy of an existing one:
// the room must exist, be public and have the requester as a member (also an
// administrator); then the rule of creating a public room decides.
class ClonePublicRoomPermissionWatcher : public CreatePublicRoomPermissionWatcher
{
public:
    ClonePublicRoomPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_roomId;
};
