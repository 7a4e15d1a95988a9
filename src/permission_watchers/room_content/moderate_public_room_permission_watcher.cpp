/*
 * Decides whether the requester may moderate a public room. The checks run in a fixed order
 * (requester exists, requester Active, room exists, requester is a member, room is Public,
 * requester is moderator or administrator), and the first one that fails supplies the reason.
 */
#include "permission_watchers/room_content/moderate_public_room_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/user/user.h"

ModeratePublicRoomPermissionWatcher::ModeratePublicRoomPermissionWatcher(qint64 roomId, qint64 requesterUserId,
                                                                         Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    update();
}

PermissionWatcher *ModeratePublicRoomPermissionWatcher::clone(QObject *parent) const
{
    return new ModeratePublicRoomPermissionWatcher(m_roomId, m_requesterUserId, m_engine, parent);
}

Permission ModeratePublicRoomPermissionWatcher::determinePermission() const
{
    const User requester = m_engine->userEngine()->findUserByUserId(m_requesterUserId);
    if (requester.isNull()) {
        return Permission(false, EngineError::userNotFound(m_requesterUserId));
    }
    // Status is checked before the room is looked up, so an inactive requester gets the status
    // reason even when the room is missing.
    if (requester.status() != UserStatus::Active) {
        return Permission(false, QStringLiteral("UserStatus must be active."));
    }
    const Room room = m_engine->roomEngine()->findRoomByRoomId(m_roomId);
    if (room.isNull()) {
        return Permission(false, EngineError::roomNotFound(m_roomId));
    }
    const UserToRoomRelation relation =
        m_engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(m_requesterUserId, m_roomId);
    if (relation.isNull()) {
        return Permission(false, EngineError::userToRoomRelationNotFound(m_requesterUserId, m_roomId));
    }
    // Membership is checked first, so a non-member of a private room gets the membership reason,
    // not this one.
    if (room.roomType() != RoomType::Public) {
        // The wording is what clients have always received for a private room.
        return Permission(false, QStringLiteral("The meeting room type expected."));
    }
    // Administrator rights count only after the membership and room-type checks. Example: an
    // Active administrator who is a plain member of a public room is granted, but one who is no
    // member is denied above.
    if (relation.properties().isModerator() || isActiveAdmin(requester)) {
        return Permission(true);
    }
    return Permission(false, QStringLiteral("Moderator or admin rights required"));
}
