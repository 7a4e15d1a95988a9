/*
 * Defines IsUserNameAvailableRequest's generated members with the RequestWithoutIdInText kind, the
 * same one its header declares.
 */
#include "client_server_protocol/user/is_user_name_available_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(IsUserNameAvailableRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_IS_USER_NAME_AVAILABLE_REQUEST_FIELDS)

} // namespace client_server_protocol
