/*
 * Defines TypingStateBroadcast's generated members as an Event from its field list.
 */
#include "client_server_protocol/text_message/typing_state_broadcast.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(TypingStateBroadcast, Event, CLIENT_SERVER_PROTOCOL_TYPING_STATE_BROADCAST_FIELDS)

} // namespace client_server_protocol
