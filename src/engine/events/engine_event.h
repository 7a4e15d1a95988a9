#pragma once

#include "engine/events/engine_event_type.h"

#include <QtCore/QString>

// One completed change made through an engine. The engine builds the event on
// its stack after its writes and emits it; Engine::engineEvent hands every
// listener a reference that is valid only during the call. A listener reads
// type() and casts the reference to the class named after that type to read
// the payload; a value needed later must be copied.
//
// Events are not made for queued delivery: a copy of the base keeps only the
// type.
class EngineEvent
{
public:
    virtual ~EngineEvent();

    EngineEventType type() const { return m_type; }

    // One line for logs. The base form is the type's name followed by "[]";
    // most subclasses print their payload as "Name[label=value, ...]".
    virtual QString toString() const;

protected:
    explicit EngineEvent(EngineEventType type);
    EngineEvent(const EngineEvent &) = default;
    EngineEvent &operator=(const EngineEvent &) = delete;

private:
    EngineEventType m_type;
};
