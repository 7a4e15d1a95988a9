#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may write into an attachment's upload (append a chunk,
// set its state or checksum): those who may create an attachment on its
// message (the author, an Active administrator, a moderator of its room), when
// the message's thread permits attaching to own messages or sending files.
class UploadAttachmentPermissionWatcher : public PermissionWatcher {
public:
    UploadAttachmentPermissionWatcher(qint64 attachmentId, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_attachmentId;
};
