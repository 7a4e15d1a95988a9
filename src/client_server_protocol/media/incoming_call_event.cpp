/*
 * Instantiates the shared Event definition for IncomingCallEvent over call id, room id and caller
 * id.
 */
#include "client_server_protocol/media/incoming_call_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(IncomingCallEvent, Event, CLIENT_SERVER_PROTOCOL_INCOMING_CALL_EVENT_FIELDS)

} // namespace client_server_protocol
