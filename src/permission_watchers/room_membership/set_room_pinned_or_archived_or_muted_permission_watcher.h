#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may set his own pinned, archived or muted flag of the
// room: he must be a member of an existing room. A refusal carries no reason;
// the missing room or membership is logged at critical level. Decides again
// only when a membership of its room is updated.
class SetRoomPinnedOrArchivedOrMutedPermissionWatcher : public PermissionWatcher {
public:
    SetRoomPinnedOrArchivedOrMutedPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine,
                                                    QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;
    void onEngineEvent(const EngineEvent &event) override;

private:
    qint64 m_roomId;
};
