/*
 * Decides whether the requester may leave a public room by himself. After the room is found and
 * confirmed public, a moderator of the room or an administrator is granted. Anyone else gets the
 * room's self-remove property. A missing or non-public room is refused with a reason.
 */
#include "permission_watchers/room_membership/can_user_self_remove_from_room_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "persistent_data_entities/room/room.h"

CanUserSelfRemoveFromRoomPermissionWatcher::CanUserSelfRemoveFromRoomPermissionWatcher(qint64 roomId,
                                                                                       qint64 requesterUserId,
                                                                                       Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    update();
}

PermissionWatcher *CanUserSelfRemoveFromRoomPermissionWatcher::clone(QObject *parent) const
{
    return new CanUserSelfRemoveFromRoomPermissionWatcher(m_roomId, m_requesterUserId, m_engine, parent);
}

Permission CanUserSelfRemoveFromRoomPermissionWatcher::determinePermission() const
{
    // The lookup happens on every decision, so a room removed later turns into a refusal with the
    // room-not-found reason.
    const Room room = m_engine->roomEngine()->findRoomByRoomId(m_roomId);
    if (room.isNull()) {
        return Permission(false, EngineError::roomNotFound(m_roomId));
    }
    if (room.roomType() != RoomType::Public) {
        return Permission(false, QStringLiteral("Only RoomType::Public is allowed"));
    }
    // The moderator test comes first: an administrator who is no member is logged.
    if (isRoomModerator(m_roomId) || isRequesterAdmin()) {
        // The || stops at the first true test, so a moderator never gets the administrator check.
        return Permission(true);
    }
    // Without a reason: the property alone decides for ordinary members.
    return Permission(room.properties().canUserSelfRemoveFromThisRoom());
}
