#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may send a file in a new message of the room, in its
// main thread or in a discussion: a member whose thread permits sending files.
// Administrators have no shortcut here.
class CreateAttachmentWithNewTextMessagePermissionWatcher : public PermissionWatcher {
public:
    CreateAttachmentWithNewTextMessagePermissionWatcher(qint64 roomId, bool isInDiscussion, qint64 requesterUserId,
                                                        Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_roomId;
    bool m_isInDiscussion;
};
