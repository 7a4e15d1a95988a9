#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may delete a stored message: administrators, the
// room's moderators and the author (with the own-message permission of the
// message's thread) may.
class DeleteTextMessagePermissionWatcher : public PermissionWatcher
{
public:
    DeleteTextMessagePermissionWatcher(qint64 textMessageId, qint64 requesterUserId, Engine *engine,
                                       QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_textMessageId;
};
