#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may add an attachment to a stored message: a member
// of the message's room who is an Active administrator or its moderator, or
// the author when he may also edit the message and his thread permits
// attaching files to own messages.
class CreateAttachmentForExistingTextMessagePermissionWatcher : public PermissionWatcher {
public:
    CreateAttachmentForExistingTextMessagePermissionWatcher(qint64 textMessageId, qint64 requesterUserId,
                                                            Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_textMessageId;
};
