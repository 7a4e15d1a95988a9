/*
 * Decides whether a public room lets users add themselves. It looks the room up, refuses a missing
 * or non-public room with a reason, grants an administrator, and otherwise follows the room's
 * self-add property.
 */
#include "permission_watchers/room_membership/can_user_self_add_to_room_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "persistent_data_entities/room/room.h"

CanUserSelfAddToRoomPermissionWatcher::CanUserSelfAddToRoomPermissionWatcher(qint64 roomId, qint64 requesterUserId,
                                                                             Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    update();
}

PermissionWatcher *CanUserSelfAddToRoomPermissionWatcher::clone(QObject *parent) const
{
    return new CanUserSelfAddToRoomPermissionWatcher(m_roomId, m_requesterUserId, m_engine, parent);
}

Permission CanUserSelfAddToRoomPermissionWatcher::determinePermission() const
{
    // The room is looked up afresh on each decision, so a deleted room turns into a refusal.
    const Room room = m_engine->roomEngine()->findRoomByRoomId(m_roomId);
    if (room.isNull()) {
        return Permission(false, EngineError::roomNotFound(m_roomId));
    }
    if (room.roomType() != RoomType::Public) {
        return Permission(false, QStringLiteral("Only RoomType::Public is allowed"));
    }
    // The administrator test only comes after the room is found to exist and be public.
    if (isRequesterAdmin()) {
        return Permission(true);
    }
    // A refusal from the property has no reason text.
    return Permission(room.properties().canUserSelfAddToThisRoom());
}
