/*
 * Defines IsUserNameAvailableResponse's generated members as a plain Response holding one Bool,
 * with no error element.
 */
#include "client_server_protocol/user/is_user_name_available_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(IsUserNameAvailableResponse, Response,
                                      CLIENT_SERVER_PROTOCOL_IS_USER_NAME_AVAILABLE_RESPONSE_FIELDS)

} // namespace client_server_protocol
