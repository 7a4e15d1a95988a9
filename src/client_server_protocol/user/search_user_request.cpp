/*
 * Defines SearchUserRequest's generated members with the RequestWithoutIdInText kind and its
 * header's field list.
 */
#include "client_server_protocol/user/search_user_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SearchUserRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_SEARCH_USER_REQUEST_FIELDS)

} // namespace client_server_protocol
