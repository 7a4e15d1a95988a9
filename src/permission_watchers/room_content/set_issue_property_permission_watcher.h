#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester, a member of the message's room, may set the
// properties of an issue (assignees, priority, type, status): whoever may
// change the message may; of an issue also its author, its assignees and
// members with the room permission over unrelated issues.
class SetIssuePropertyPermissionWatcher : public PermissionWatcher
{
public:
    SetIssuePropertyPermissionWatcher(qint64 textMessageId, qint64 requesterUserId, Engine *engine,
                                      QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_textMessageId;
};
