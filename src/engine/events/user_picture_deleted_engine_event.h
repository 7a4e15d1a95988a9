#pragma once

#include "engine/events/id_engine_events.h"

// A user's picture was deleted (announced also when there was none).
class UserPictureDeletedEngineEvent : public SingleIdEngineEvent
{
public:
    explicit UserPictureDeletedEngineEvent(qint64 userId)
        : SingleIdEngineEvent(EngineEventType::UserPictureDeletedEngineEvent, "m_userId", userId)
    {
    }

    qint64 userId() const { return m_id; }
};
