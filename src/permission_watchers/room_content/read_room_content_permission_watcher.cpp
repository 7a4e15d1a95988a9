/*
 * Decides whether the requester may read a room's content from membership alone: a relation
 * between requester and room grants, and its absence denies with the missing relation as the
 * reason. Administrator status, user status and room existence are not consulted.
 */
#include "permission_watchers/room_content/read_room_content_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/room/user_to_room_relation.h"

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
    // Unlike isRoomModerator, nothing is logged here; the denial's reason is the only report.
    if (m_engine->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(m_requesterUserId, m_roomId)
            .isNull()) {
        return Permission(false, EngineError::userToRoomRelationNotFound(m_requesterUserId, m_roomId));
    }
    return Permission(true);
}
