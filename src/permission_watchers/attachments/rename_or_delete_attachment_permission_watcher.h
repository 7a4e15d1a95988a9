#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may rename or delete an attachment: an Active
// administrator (member or not) or a moderator of its room may; the author of
// its message may when his thread permits attaching files to own messages.
class RenameOrDeleteAttachmentPermissionWatcher : public PermissionWatcher {
public:
    RenameOrDeleteAttachmentPermissionWatcher(qint64 attachmentId, qint64 requesterUserId, Engine *engine,
                                              QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_attachmentId;
};
