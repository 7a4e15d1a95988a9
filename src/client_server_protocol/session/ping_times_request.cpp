/*
 * Defines the ping times request from its one-field list through the message macro.
 */
#include "client_server_protocol/session/ping_times_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(PingTimesRequest, Request, CLIENT_SERVER_PROTOCOL_PING_TIMES_REQUEST_FIELDS)

} // namespace client_server_protocol
