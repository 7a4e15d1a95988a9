/*
 * Holds only the event type; subclasses add payloads and their own toString.
 */
#include "engine/events/engine_event.h"

EngineEvent::EngineEvent(EngineEventType type)
    : m_type(type)
{
}

EngineEvent::~EngineEvent() = default;

QString EngineEvent::toString() const
{
    return m_type.name() + QStringLiteral("[]");
}
