#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may move an attachment into another message: he must
// be allowed both to remove it from its message and to attach to the target.
// A refusal carries no reason, whichever condition fails.
class MoveAttachmentToAnotherTextMessagePermissionWatcher : public PermissionWatcher {
public:
    MoveAttachmentToAnotherTextMessagePermissionWatcher(qint64 attachmentId, qint64 targetTextMessageId,
                                                        qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_attachmentId;
    qint64 m_targetTextMessageId;
};
