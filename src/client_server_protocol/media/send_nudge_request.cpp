/*
 * Instantiates the shared Request definition for SendNudgeRequest over its room id and user-id
 * set.
 */
#include "client_server_protocol/media/send_nudge_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SendNudgeRequest, Request, CLIENT_SERVER_PROTOCOL_SEND_NUDGE_REQUEST_FIELDS)

} // namespace client_server_protocol
