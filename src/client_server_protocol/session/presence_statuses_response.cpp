/*
 * Defines the presence statuses response from its single status-map field through the message
 * macro.
 */
#include "client_server_protocol/session/presence_statuses_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(PresenceStatusesResponse, Response,
                                      CLIENT_SERVER_PROTOCOL_PRESENCE_STATUSES_RESPONSE_FIELDS)

} // namespace client_server_protocol
