/*
 * Defines the message members of SetUserStatusRequest from its two fields, the user id and the
 * status byte.
 */
#include "client_server_protocol/user/set_user_status_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetUserStatusRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_SET_USER_STATUS_REQUEST_FIELDS)

} // namespace client_server_protocol
