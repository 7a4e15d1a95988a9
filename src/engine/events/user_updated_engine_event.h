#pragma once

#include "engine/events/engine_event.h"
#include "persistent_data_entities/user/user.h"

// A stored user was replaced.
class UserUpdatedEngineEvent : public EngineEvent
{
public:
    UserUpdatedEngineEvent(const User &user, const User &oldUser);
    ~UserUpdatedEngineEvent() override;

    // As written.
    const User &user() const { return m_user; }
    // As stored before.
    const User &oldUser() const { return m_oldUser; }

private:
    User m_user;
    User m_oldUser;
};
