/*
 * Declares the room deletion event as a cascade deletion whose id is the room id, printed under
 * the label m_roomId; roomId() reads that inherited id.
 */
#pragma once

#include "engine/events/id_engine_events.h"

// A room was deleted with everything that hung on it.
class RoomDeletedEngineEvent : public CascadeDeletionEngineEvent
{
public:
    RoomDeletedEngineEvent(qint64 roomId, const FlatSet<qint64> &deletedAttachmentIds,
                           const FlatSet<qint64> &usersToNotify)
        : CascadeDeletionEngineEvent(EngineEventType::RoomDeletedEngineEvent, "m_roomId", roomId, deletedAttachmentIds,
                                     usersToNotify)
    {
    }

    qint64 roomId() const { return m_id; }
};
