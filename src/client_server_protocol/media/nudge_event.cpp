/*
 * Instantiates the shared Event definition for NudgeEvent over room id and sender id.
 */
#include "client_server_protocol/media/nudge_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(NudgeEvent, Event, CLIENT_SERVER_PROTOCOL_NUDGE_EVENT_FIELDS)

} // namespace client_server_protocol
