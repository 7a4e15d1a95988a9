/*
 * Declares the room update event; it carries only the room id, printed by toString() under the
 * label m_roomId.
 */
#pragma once

#include "engine/events/id_engine_events.h"

// A stored room was replaced.
class RoomUpdatedEngineEvent : public SingleIdEngineEvent
{
public:
    explicit RoomUpdatedEngineEvent(qint64 roomId)
        : SingleIdEngineEvent(EngineEventType::RoomUpdatedEngineEvent, "m_roomId", roomId)
    {
    }

    qint64 roomId() const { return m_id; }
};
