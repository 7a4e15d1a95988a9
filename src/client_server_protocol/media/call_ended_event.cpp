/*
 * Instantiates the shared Event definition for CallEndedEvent over its hex-shown call id and
 * one-byte CallEndReason.
 */
#include "client_server_protocol/media/call_ended_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(CallEndedEvent, Event, CLIENT_SERVER_PROTOCOL_CALL_ENDED_EVENT_FIELDS)

} // namespace client_server_protocol
