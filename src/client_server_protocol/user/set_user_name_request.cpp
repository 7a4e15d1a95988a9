/*
 * Defines SetUserNameRequest's generated members with the RequestWithoutIdInText kind and its
 * header's field list.
 */
#include "client_server_protocol/user/set_user_name_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetUserNameRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_SET_USER_NAME_REQUEST_FIELDS)

} // namespace client_server_protocol
