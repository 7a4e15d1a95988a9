/*
 * Builds the user update event, keeping the user as written and as stored before, both by value.
 */
#include "engine/events/user_updated_engine_event.h"

UserUpdatedEngineEvent::UserUpdatedEngineEvent(const User &user, const User &oldUser)
    : EngineEvent(EngineEventType::UserUpdatedEngineEvent)
    , m_user(user)
    , m_oldUser(oldUser)
{
}

UserUpdatedEngineEvent::~UserUpdatedEngineEvent() = default;
