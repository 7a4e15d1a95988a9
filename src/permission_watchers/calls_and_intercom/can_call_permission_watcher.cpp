/*
 * Decides whether a user may start a call in a room from the intercom listen and talk states.
 * These are checked first for the requester and then, outside public rooms, for each other member.
 * Every check computes effective permissions through the engine, so a private room costs one
 * permission computation per member.
 */
#include "permission_watchers/calls_and_intercom/can_call_permission_watcher.h"

#include "engine/engine.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "permission_watchers/effective_permissions.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"

namespace {

bool canCallWatcherMayListenAndTalk(qint64 userId, qint64 roomId, Engine *engine)
{
    const RoomPermissions permissions = effectiveRoomPermissions(userId, roomId, engine);
    return permissions.canIntercomListen() == PermissionState::Granted
        && permissions.canIntercomTalk() == PermissionState::Granted;
}

} // namespace

CanCallPermissionWatcher::CanCallPermissionWatcher(qint64 roomId, qint64 requesterUserId, Engine *engine,
                                                   QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    update();
}

PermissionWatcher *CanCallPermissionWatcher::clone(QObject *parent) const
{
    return new CanCallPermissionWatcher(m_roomId, m_requesterUserId, m_engine, parent);
}

Permission CanCallPermissionWatcher::determinePermission() const
{
    // Tested before the room is loaded. A non-member gets the all-denied set and is refused here
    // without any room lookup.
    if (!canCallWatcherMayListenAndTalk(m_requesterUserId, m_roomId, m_engine)) {
        return Permission(false);
    }
    const Room room = m_engine->roomEngine()->findRoomByRoomId(m_roomId);
    if (room.isNull()) {
        return Permission(false);
    }
    if (room.roomType() == RoomType::Public) {
        return Permission(true);
    }
    const UserToRoomRelationSet relations =
        m_engine->userToRoomRelationEngine()->selectUserToRoomRelationsByRoomId(m_roomId);
    for (const UserToRoomRelation &relation : relations) {
        // The requester is skipped because he passed above. Example: a private room with members
        // 1, 2 and 3, requester 1, and member 3 denied talking there. The loop returns a denial at
        // member 3.
        if (relation.userId() != m_requesterUserId
            && !canCallWatcherMayListenAndTalk(relation.userId(), m_roomId, m_engine)) {
            return Permission(false);
        }
    }
    return Permission(true);
}
