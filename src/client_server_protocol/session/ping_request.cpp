/*
 * Defines the ping request from its field list through the shared message macro.
 */
#include "client_server_protocol/session/ping_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(PingRequest, Request, CLIENT_SERVER_PROTOCOL_PING_REQUEST_FIELDS)

} // namespace client_server_protocol
