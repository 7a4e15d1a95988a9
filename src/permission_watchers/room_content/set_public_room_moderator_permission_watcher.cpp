/*
 * Decides whether a public room member may become a moderator or stop being one, by running checks
 * in a fixed order and returning the first denial. The requester's membership is looked up before
 * anything else, so even an administrator must belong to the room. The privilege test, the room's
 * type, the target's membership, whether the role actually changes and whether a moderator remains
 * are then checked in turn.
 */
#include "permission_watchers/room_content/set_public_room_moderator_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"

SetPublicRoomModeratorPermissionWatcher::SetPublicRoomModeratorPermissionWatcher(qint64 roomId, qint64 targetUserId,
                                                                                 bool newIsModerator,
                                                                                 qint64 requesterUserId,
                                                                                 Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
    , m_targetUserId(targetUserId)
    , m_newIsModerator(newIsModerator)
{
    // Computes the first answer as soon as the fields above are set.
    update();
}

PermissionWatcher *SetPublicRoomModeratorPermissionWatcher::clone(QObject *parent) const
{
    // Copies all three request fields, so the copy decides the same question.
    return new SetPublicRoomModeratorPermissionWatcher(m_roomId, m_targetUserId, m_newIsModerator,
                                                       m_requesterUserId, m_engine, parent);
}

Permission SetPublicRoomModeratorPermissionWatcher::determinePermission() const
{
    UserToRoomRelationEngine *relationEngine = m_engine->userToRoomRelationEngine();
    const UserToRoomRelation requesterRelation =
        relationEngine->findUserToRoomRelationByUserIdAndRoomId(m_requesterUserId, m_roomId);
    if (requesterRelation.isNull()) {
        return Permission(false, EngineError::userToRoomRelationNotFound(m_requesterUserId, m_roomId));
    }
    // A missing room is reported only after the privilege test, so a requester who is neither
    // admin nor moderator gets that denial first.
    if (!isRequesterAdmin() && !requesterRelation.properties().isModerator()) {
        return Permission(false, QStringLiteral("Room moderator or Admin privilege required"));
    }
    const Room room = m_engine->roomEngine()->findRoomByRoomId(m_roomId);
    if (room.isNull()) {
        return Permission(false, EngineError::roomNotFound(m_roomId));
    }
    if (room.roomType() == RoomType::Private) {
        return Permission(false, QStringLiteral("Cannot set moderator for private room."));
    }
    const UserToRoomRelation targetRelation =
        relationEngine->findUserToRoomRelationByUserIdAndRoomId(m_targetUserId, m_roomId);
    if (targetRelation.isNull()) {
        return Permission(false, EngineError::userToRoomRelationNotFound(m_targetUserId, m_roomId));
    }
    // The current role is compared with the requested one, so asking for a role the target already
    // has is refused.
    const bool isModerator = targetRelation.properties().isModerator();
    if (isModerator && m_newIsModerator) {
        return Permission(false, QStringLiteral("The target user is already moderator"));
    }
    if (!isModerator && !m_newIsModerator) {
        return Permission(false, QStringLiteral("The target user is already not moderator"));
    }
    if (!m_newIsModerator) {
        // Reaching here means the target is a moderator now, since the opposite case was denied
        // above. Example: moderators {5, 9}; removing 9 leaves {5}, which is granted; removing 5
        // when only {5} exists leaves an empty set, which is denied.
        FlatSet<qint64> moderatorUserIds = relationEngine->moderatorUserIdsByRoomId(m_roomId);
        moderatorUserIds.remove(m_targetUserId);
        if (moderatorUserIds.values().isEmpty()) {
            return Permission(false, QStringLiteral("Cannot disable the last moderator in this room."));
        }
    }
    return Permission(true);
}
