/*
 * Defines CreateUserResponse's generated members as ResponseWithError, matching the error element
 * in its header's arguments.
 */
#include "client_server_protocol/user/create_user_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(CreateUserResponse, ResponseWithError,
                                      CLIENT_SERVER_PROTOCOL_CREATE_USER_RESPONSE_FIELDS)

} // namespace client_server_protocol
