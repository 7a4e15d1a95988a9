/*
 * Defines the presence status request from its one-byte status field through the shared message
 * macro.
 */
#include "client_server_protocol/session/set_presence_status_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetPresenceStatusRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_SET_PRESENCE_STATUS_REQUEST_FIELDS)

} // namespace client_server_protocol
