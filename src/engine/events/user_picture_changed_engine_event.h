#pragma once

#include "engine/events/id_engine_events.h"

// A user's picture was stored, the first one included.
class UserPictureChangedEngineEvent : public SingleIdEngineEvent
{
public:
    explicit UserPictureChangedEngineEvent(qint64 userId)
        : SingleIdEngineEvent(EngineEventType::UserPictureChangedEngineEvent, "m_userId", userId)
    {
    }

    qint64 userId() const { return m_id; }
};
