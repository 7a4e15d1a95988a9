/*
 * Defines CreateUserRequest's generated members with the RequestWithoutIdInText kind and its
 * header's field list.
 */
#include "client_server_protocol/user/create_user_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(CreateUserRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_CREATE_USER_REQUEST_FIELDS)

} // namespace client_server_protocol
