/*
 * Instantiates the shared Event definition for CallAcceptedEvent over its single field, the call
 * id shown in hex.
 */
#include "client_server_protocol/media/call_accepted_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(CallAcceptedEvent, Event, CLIENT_SERVER_PROTOCOL_CALL_ACCEPTED_EVENT_FIELDS)

} // namespace client_server_protocol
