/*
 * Maps the 16-bit type numbers to class names through one constant table that holds Unknown at 0
 * and every row of the message type list.
 */
#include "kestro_server_control_executor/control_protocol/network_message_type.h"

namespace kestro_server_control_protocol {

namespace network_message_type {

// Built from the same macro list as the enum, so the numbers and names here match the enumerators.
constexpr qtaux::ClosedSetTable kMessageTypes{{
    QTAUX_CLOSED_SET_MEMBER(0, Unknown)
    KESTRO_SERVER_CONTROL_PROTOCOL_MESSAGE_TYPES(QTAUX_CLOSED_SET_MEMBER)
}};

} // namespace network_message_type

NetworkMessageType NetworkMessageType::fromInt(int value)
{
    // Unknown is passed as the table's fallback, and the result is cast back to the enum.
    return NetworkMessageType(static_cast<Value>(
        network_message_type::kMessageTypes.fromInt(value, Unknown, "Unexpected value:", QTAUX_LOG_SITE)));
}

QString NetworkMessageType::name() const
{
    return network_message_type::kMessageTypes.name(m_value, "Unexpected m_value:", QTAUX_LOG_SITE);
}

} // namespace kestro_server_control_protocol
