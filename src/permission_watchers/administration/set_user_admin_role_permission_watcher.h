#pragma once

#include "permission_watchers/permission_watcher.h"

// Whether the requester may give or take the user's administrator role: an
// Active administrator, for another existing user whose role would change.
// The requester stands between the user and the role in the constructor.
class SetUserAdminRolePermissionWatcher : public PermissionWatcher {
public:
    SetUserAdminRolePermissionWatcher(qint64 userId, qint64 requesterUserId, bool isAdmin, Engine *engine,
                                      QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_userId;
    bool m_isAdmin;
};
