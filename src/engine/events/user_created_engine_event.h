/*
 * Declares the user creation event; it holds just the user id and declares no toString() of its
 * own.
 */
#pragma once

#include "engine/events/engine_event.h"

#include <QtCore/QtGlobal>

// A user was created.
class UserCreatedEngineEvent : public EngineEvent
{
public:
    explicit UserCreatedEngineEvent(qint64 userId);
    ~UserCreatedEngineEvent() override;

    qint64 userId() const { return m_userId; }

private:
    qint64 m_userId;
};
