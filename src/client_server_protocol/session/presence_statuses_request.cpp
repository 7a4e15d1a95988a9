/*
 * Defines the presence statuses request from its field list, whose user-id set may be absent on
 * reading.
 */
#include "client_server_protocol/session/presence_statuses_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(PresenceStatusesRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_PRESENCE_STATUSES_REQUEST_FIELDS)

} // namespace client_server_protocol
