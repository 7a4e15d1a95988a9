/*
 * Instantiates the shared Event definition for RemoteUserInputEvent over room, master and slave
 * ids and the input bytes.
 */
#include "client_server_protocol/media/remote_user_input_event.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(RemoteUserInputEvent, Event,
                                      CLIENT_SERVER_PROTOCOL_REMOTE_USER_INPUT_EVENT_FIELDS)

} // namespace client_server_protocol
