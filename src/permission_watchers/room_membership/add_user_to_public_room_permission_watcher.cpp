/*
 * Decides whether the requester may add a given user to a public room. The constructor stores both
 * ids and then calls update(), so determinePermission() can read them. determinePermission()
 * builds two short-lived watchers with no parent, one for moderation and one for self-adding, and
 * asks each for its permission. It then checks that the target user exists and is not yet a
 * member. clone() rebuilds the watcher with the same ids under a new parent.
 */
#include "permission_watchers/room_membership/add_user_to_public_room_permission_watcher.h"

#include "engine/engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "permission_watchers/room_content/moderate_public_room_permission_watcher.h"
#include "permission_watchers/room_membership/can_user_self_add_to_room_permission_watcher.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/user/user.h"

AddUserToPublicRoomPermissionWatcher::AddUserToPublicRoomPermissionWatcher(qint64 userId, qint64 roomId,
                                                                           qint64 requesterUserId, Engine *engine,
                                                                           QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_userId(userId)
    , m_roomId(roomId)
{
    update();
}

PermissionWatcher *AddUserToPublicRoomPermissionWatcher::clone(QObject *parent) const
{
    return new AddUserToPublicRoomPermissionWatcher(m_userId, m_roomId, m_requesterUserId, m_engine, parent);
}

Permission AddUserToPublicRoomPermissionWatcher::determinePermission() const
{
    // Both inner watchers refuse a missing or private room, so past this the room is public.
    if (!ModeratePublicRoomPermissionWatcher(m_roomId, m_requesterUserId, m_engine, nullptr).permission().isGranted()
        && !CanUserSelfAddToRoomPermissionWatcher(m_roomId, m_requesterUserId, m_engine, nullptr)
                .permission()
                .isGranted()) {
        // The refusal carries no reason, and the inner watchers' reasons are dropped.
        return Permission(false);
    }
    // Only the target user must exist here; the requester is judged by the inner watchers.
    if (m_engine->userEngine()->findUserByUserId(m_userId).isNull()) {
        return Permission(false, QStringLiteral("User is not exists"));
    }
    // A found relation means membership; adding a user twice is refused with a reason.
    if (!m_engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(m_userId, m_roomId).isNull()) {
        return Permission(false, QStringLiteral("User is already in Room"));
    }
    return Permission(true);
}
