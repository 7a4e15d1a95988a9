#pragma once

#include "engine/events/id_engine_events.h"

// A room was created with its first memberships.
class RoomCreatedEngineEvent : public SingleIdEngineEvent
{
public:
    explicit RoomCreatedEngineEvent(qint64 roomId)
        : SingleIdEngineEvent(EngineEventType::RoomCreatedEngineEvent, "m_roomId", roomId)
    {
    }

    qint64 roomId() const { return m_id; }
};
