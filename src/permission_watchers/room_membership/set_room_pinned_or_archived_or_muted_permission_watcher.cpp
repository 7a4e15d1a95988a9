/*
 * Decides whether the requester may change his own pinned, archived or muted flag of a room. It
 * requires the room to exist and the requester to be a member, and it logs whichever is missing.
 * onEngineEvent() recomputes the decision through update() when a membership of this room is
 * updated. Events of other types or other rooms are ignored.
 */
#include "permission_watchers/room_membership/set_room_pinned_or_archived_or_muted_permission_watcher.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/events/user_to_room_relation_updated_engine_event.h"
#include "engine/room_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"

#include <QtCore/QDebug>

SetRoomPinnedOrArchivedOrMutedPermissionWatcher::SetRoomPinnedOrArchivedOrMutedPermissionWatcher(qint64 roomId,
                                                                                                 qint64 requesterUserId,
                                                                                                 Engine *engine,
                                                                                                 QObject *parent)
    : PermissionWatcher(requesterUserId, engine, parent)
    , m_roomId(roomId)
{
    update();
}

PermissionWatcher *SetRoomPinnedOrArchivedOrMutedPermissionWatcher::clone(QObject *parent) const
{
    return new SetRoomPinnedOrArchivedOrMutedPermissionWatcher(m_roomId, m_requesterUserId, m_engine, parent);
}

Permission SetRoomPinnedOrArchivedOrMutedPermissionWatcher::determinePermission() const
{
    // A missing room is logged at critical level and refused with no reason text.
    if (m_engine->roomEngine()->findRoomByRoomId(m_roomId).isNull()) {
        qCritical().noquote() << EngineError::roomNotFound(m_roomId);
        return Permission(false);
    }
    // The membership sought is the requester's own, since the flags belong to his relation to the
    // room.
    if (m_engine->userToRoomRelationEngine()
            ->findUserToRoomRelationByUserIdAndRoomId(m_requesterUserId, m_roomId)
            .isNull()) {
        // Same pattern: the reason goes to the log, and the Permission itself has none.
        qCritical().noquote() << EngineError::userToRoomRelationNotFound(m_requesterUserId, m_roomId);
        return Permission(false);
    }
    return Permission(true);
}

void SetRoomPinnedOrArchivedOrMutedPermissionWatcher::onEngineEvent(const EngineEvent &event)
{
    // The static_cast on the next line relies on this type test; && evaluates it first. Only
    // relation updates in this room trigger update(). A relation created or deleted under another
    // event type does not.
    if (event.type() == EngineEventType::UserToRoomRelationUpdatedEngineEvent
        && static_cast<const UserToRoomRelationUpdatedEngineEvent &>(event).roomId() == m_roomId) {
        update();
    }
}
