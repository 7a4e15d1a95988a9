#pragma once

#include "permission_watchers/permission_watcher.h"
#include "persistent_data_entities/user/user_status.h"

#include <QtCore/QList>

// Whether the requester may set the user's status: an Active administrator,
// for another existing user whose present status is among the expected ones
// and may pass to the new status.
class SetUserStatusPermissionWatcher : public PermissionWatcher {
public:
    SetUserStatusPermissionWatcher(qint64 userId, const QList<UserStatus> &expectedUserStatuses,
                                   UserStatus newUserStatus, qint64 requesterUserId, Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_userId;
    QList<UserStatus> m_expectedUserStatuses;
    UserStatus m_newUserStatus;
};
