/*
 * Expands the shared message-definition macro for UserSessionInfosResponse, with the
 * ResponseWithError kind and its two-field list.
 */
#include "client_server_protocol/session/user_session_infos_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UserSessionInfosResponse, ResponseWithError,
                                      CLIENT_SERVER_PROTOCOL_USER_SESSION_INFOS_RESPONSE_FIELDS)

} // namespace client_server_protocol
