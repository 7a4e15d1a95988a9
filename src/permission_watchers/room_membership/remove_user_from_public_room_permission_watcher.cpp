/*
 * Decides whether the requester may remove a user, possibly himself, from a public room. Removing
 * someone else needs moderation rights, taken from a moderation watcher. The target must be a
 * member, and the room's last moderator cannot be removed. Leaving by oneself also needs the
 * self-remove watcher's approval. The checks run in that order, so an earlier refusal hides a
 * later one.
 */
#include "permission_watchers/room_membership/remove_user_from_public_room_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/user_to_room_relation_engine.h"
#include "permission_watchers/room_content/moderate_public_room_permission_watcher.h"
#include "permission_watchers/room_membership/can_user_self_remove_from_room_permission_watcher.h"
#include "persistent_data_entities/room/user_to_room_relation.h"

RemoveUserFromPublicRoomPermissionWatcher::RemoveUserFromPublicRoomPermissionWatcher(qint64 userId, qint64 roomId,
                                                                                     qint64 requesterUserId,
                                                                                     Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_userId(userId)
    , m_roomId(roomId)
{
    update();
}

PermissionWatcher *RemoveUserFromPublicRoomPermissionWatcher::clone(QObject *parent) const
{
    return new RemoveUserFromPublicRoomPermissionWatcher(m_userId, m_roomId, m_requesterUserId, m_engine, parent);
}

Permission RemoveUserFromPublicRoomPermissionWatcher::determinePermission() const
{
    // The requester with id 5 removing user 5 counts as leaving, which skips the moderation check.
    const bool isSelf = m_userId == m_requesterUserId;
    if (!isSelf
        && !ModeratePublicRoomPermissionWatcher(m_roomId, m_requesterUserId, m_engine, nullptr)
                .permission()
                .isGranted()) {
        // No reason is given; the moderation watcher's reason is dropped.
        return Permission(false);
    }
    const UserToRoomRelation relation =
        m_engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(m_userId, m_roomId);
    // A target who is not a member is refused with a relation-not-found reason.
    if (relation.isNull()) {
        return Permission(false, EngineError::userToRoomRelationNotFound(m_userId, m_roomId));
    }
    // The moderator ids are counted only when the target is a moderator. With moderators {7},
    // removing 7 is refused; with {7, 9}, it passes.
    if (relation.properties().isModerator()
        && m_engine->userToRoomRelationEngine()->moderatorUserIdsByRoomId(m_roomId).values().size() < 2) {
        return Permission(false, QStringLiteral("Removing last Moderator from Public Room is forbidden"));
    }
    // This runs after the last-moderator check, so a sole moderator leaving gets that reason
    // rather than the self-remove verdict.
    if (isSelf
        && !CanUserSelfRemoveFromRoomPermissionWatcher(m_roomId, m_requesterUserId, m_engine, nullptr)
                .permission()
                .isGranted()) {
        return Permission(false);
    }
    return Permission(true);
}
