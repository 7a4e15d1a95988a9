/*
 * Names JsonEventType values by looking them up in a table built from the same member list as the
 * enum.
 */
#include "http_request_processor/impl/websockets/json_event_type.h"

namespace http_request_processor_impl {

namespace {
constexpr qtaux::ClosedSetTable kJsonEventTypeMembers{{KESTRO_JSON_EVENT_TYPE_MEMBERS(QTAUX_CLOSED_SET_MEMBER)}};
} // namespace

QString JsonEventType::name() const
{
    return kJsonEventTypeMembers.name(int(m_value), "Unexpected JsonEventType value:", QTAUX_LOG_SITE);
}

} // namespace http_request_processor_impl
