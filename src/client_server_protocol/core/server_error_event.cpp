/*
 * Expands the field list into the event's reader, writer and debug text.
 */
#include "client_server_protocol/core/server_error_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(ServerErrorEvent, Event, CLIENT_SERVER_PROTOCOL_SERVER_ERROR_EVENT_FIELDS)

} // namespace client_server_protocol
