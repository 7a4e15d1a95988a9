/*
 * Instantiates the shared Request definition for StartCallRequest over call id, room id and callee
 * id.
 */
#include "client_server_protocol/media/start_call_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(StartCallRequest, Request, CLIENT_SERVER_PROTOCOL_START_CALL_REQUEST_FIELDS)

} // namespace client_server_protocol
