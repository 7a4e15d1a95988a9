/*
 * Adds room checks in front of the public room creation rule. The room must exist, be public and
 * include the requester as a member. Only then does the inherited check on the requester's status
 * and global permission decide.
 */
#include "permission_watchers/room_creation/clone_public_room_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"

// The base constructor has already decided by the rule of a new public room;
// this constructor decides again with the room, and only that answer counts.
ClonePublicRoomPermissionWatcher::ClonePublicRoomPermissionWatcher(qint64 roomId, qint64 requesterUserId,
                                                                   Engine *engine, QObject *parent)
    : CreatePublicRoomPermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    update();
}

PermissionWatcher *ClonePublicRoomPermissionWatcher::clone(QObject *parent) const
{
    // Must build this class so that the copy keeps the room checks.
    return new ClonePublicRoomPermissionWatcher(m_roomId, m_requesterUserId, m_engine, parent);
}

Permission ClonePublicRoomPermissionWatcher::determinePermission() const
{
    const Room room = m_engine->roomEngine()->findRoomByRoomId(m_roomId);
    if (room.isNull()) {
        return Permission(false, EngineError::roomNotFound(m_roomId));
    }
    if (room.roomType() != RoomType::Public) {
        return Permission(false, QStringLiteral("Only Public room can be cloned"));
    }
    // Membership is required of everyone, administrators included, before the inherited rule runs.
    if (m_engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(m_requesterUserId, m_roomId)
            .isNull()) {
        return Permission(false, EngineError::userToRoomRelationNotFound(m_requesterUserId, m_roomId));
    }
    // The inherited rule never looks at the room; it judges only the requester.
    return CreatePublicRoomPermissionWatcher::determinePermission();
}
