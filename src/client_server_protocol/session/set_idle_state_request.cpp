/*
 * Defines the idle state request from its single Bool field through the shared message macro.
 */
#include "client_server_protocol/session/set_idle_state_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetIdleStateRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_SET_IDLE_STATE_REQUEST_FIELDS)

} // namespace client_server_protocol
