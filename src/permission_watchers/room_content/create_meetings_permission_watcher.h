#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may create meetings in the room: never in a
// discussion, otherwise by the room permission to create meetings.
class CreateMeetingsPermissionWatcher : public PermissionWatcher
{
public:
    CreateMeetingsPermissionWatcher(qint64 roomId, bool isInDiscussion, qint64 requesterUserId, Engine *engine,
                                    QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_roomId;
    bool m_isInDiscussion;
};
