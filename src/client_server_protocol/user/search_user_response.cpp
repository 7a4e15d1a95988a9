/*
 * Defines SearchUserResponse's generated members as a plain Response carrying the found users.
 */
#include "client_server_protocol/user/search_user_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SearchUserResponse, Response, CLIENT_SERVER_PROTOCOL_SEARCH_USER_RESPONSE_FIELDS)

} // namespace client_server_protocol
