/*
 * Builds the table of type names from the one list of event types, and name() looks up the type's
 * number in that table.
 */
#include "engine/events/engine_event_type.h"

namespace {
#define KESTRO_ENGINE_EVENT_TYPE_MEMBER(number, Name, hasClass) QTAUX_CLOSED_SET_MEMBER(number, Name)
constexpr qtaux::ClosedSetTable kEngineEventTypeMembers{
    {KESTRO_ENGINE_EVENT_TYPES(KESTRO_ENGINE_EVENT_TYPE_MEMBER)}};
#undef KESTRO_ENGINE_EVENT_TYPE_MEMBER
} // namespace

QString EngineEventType::name() const
{
    return kEngineEventTypeMembers.name(toInt(), "Unexpected m_value:", QTAUX_LOG_SITE);
}
