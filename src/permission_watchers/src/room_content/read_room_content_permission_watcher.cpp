/*
 * Decides whether the requester may read a room's content. Membership alone decides: the requester
 * must have a relation to the room. The room's existence and type are not checked separately.
 */
#include "permission_watchers/src/room_content/read_room_content_permission_watcher.h"

#include "engine/src/engine.h"
#include "engine/src/engine_error.h"
#include "engine/src/user_to_room_relation_engine.h"
#include "persistent_data_entities/src/room/user_to_room_relation.h"

ReadRoomContentPermissionWatcher::ReadRoomContentPermissionWatcher(qint64 roomId, qint64 requesterUserId,
                                                                   Engine *engine, QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    update();
}

PermissionWatcher *ReadRoomContentPermissionWatcher::clone(QObject *parent) const
{
    return new ReadRoomContentPermissionWatcher(m_roomId, m_requesterUserId, m_engine, parent);
}

Permission ReadRoomContentPermissionWatcher::determinePermission() const
{
    // A missing room gives no relation either, so it is refused with the relation-not-found
    // reason.
    if (m_engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(m_requesterUserId, m_roomId)
            .isNull()) {
        return Permission(false, EngineError::userToRoomRelationNotFound(m_requesterUserId, m_roomId));
    }
    return Permission(true);
}
