#pragma once

#include "permission_watchers/permission_watcher.h"

#include <QtCore/QList>

// Whether the requester may add the user to each of the public rooms; the
// first room refused decides, with its reason. An empty list is granted.
class AddUserToPublicRoomsPermissionWatcher : public PermissionWatcher {
public:
    AddUserToPublicRoomsPermissionWatcher(qint64 userId, const QList<qint64> &roomIds, qint64 requesterUserId,
                                          Engine *engine, QObject *parent);

    PermissionWatcher *clone(QObject *parent) const override;
    Permission determinePermission() const override;

private:
    qint64 m_userId;
    QList<qint64> m_roomIds;
};
