/*
 * Defines SetUserPasswordRequest's generated members with the RequestWithoutIdInText kind, the
 * same one its header declares.
 */
#include "client_server_protocol/user/set_user_password_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetUserPasswordRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_SET_USER_PASSWORD_REQUEST_FIELDS)

} // namespace client_server_protocol
