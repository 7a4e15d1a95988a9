/*
 * Decides whether the requester may add one user to several public rooms. It asks a single-room
 * watcher about each room in turn and returns the first refusal unchanged, so its reason passes
 * through. The rooms are copied into m_roomIds before update() runs.
 */
#include "permission_watchers/room_membership/add_user_to_public_rooms_permission_watcher.h"

#include "permission_watchers/room_membership/add_user_to_public_room_permission_watcher.h"

AddUserToPublicRoomsPermissionWatcher::AddUserToPublicRoomsPermissionWatcher(qint64 userId,
                                                                             const QList<qint64> &roomIds,
                                                                             qint64 requesterUserId, Engine *engine,
                                                                             QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_userId(userId)
    , m_roomIds(roomIds)
{
    update();
}

PermissionWatcher *AddUserToPublicRoomsPermissionWatcher::clone(QObject *parent) const
{
    return new AddUserToPublicRoomsPermissionWatcher(m_userId, m_roomIds, m_requesterUserId, m_engine, parent);
}

Permission AddUserToPublicRoomsPermissionWatcher::determinePermission() const
{
    // The rooms are checked in list order, so with rooms [3, 8] where both refuse, room 3's reason
    // is the one returned. A duplicate id is checked twice.
    for (const qint64 roomId : m_roomIds) {
        const Permission permission =
            AddUserToPublicRoomPermissionWatcher(m_userId, roomId, m_requesterUserId, m_engine, nullptr).permission();
        if (!permission.isGranted()) {
            return permission;
        }
    }
    return Permission(true);
}
