#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may open a private room (a one-to-one chat) with the
// other user; an other user id of -1 asks whether the requester may create
// private rooms at all. Administrators may, once they exist and are Active;
// others need the global permission and no private room with that user yet.
class CreatePrivateRoomPermissionWatcher : public PermissionWatcher
{
public:
    CreatePrivateRoomPermissionWatcher(qint64 otherUserId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_otherUserId;
};
