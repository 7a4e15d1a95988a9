/*
 * Builds the user creation event, which carries only the new user's id.
 */
#include "engine/events/user_created_engine_event.h"

UserCreatedEngineEvent::UserCreatedEngineEvent(qint64 userId)
    : EngineEvent(EngineEventType::UserCreatedEngineEvent)
    , m_userId(userId)
{
}

UserCreatedEngineEvent::~UserCreatedEngineEvent() = default;
