/*
 * Defines UsersToRoomsChartRequest from its field list; the checksum bytes show as hex in the text
 * form.
 */
#include "client_server_protocol/administration_and_options/users_to_rooms_chart_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UsersToRoomsChartRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_USERS_TO_ROOMS_CHART_REQUEST_FIELDS)

} // namespace client_server_protocol
