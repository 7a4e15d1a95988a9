/*
 * Expands the shared message-definition macro for UserSessionInfosRequest, with the
 * RequestWithIsNullLabel kind and its field list.
 */
#include "client_server_protocol/session/user_session_infos_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UserSessionInfosRequest, RequestWithIsNullLabel,
                                      CLIENT_SERVER_PROTOCOL_USER_SESSION_INFOS_REQUEST_FIELDS)

} // namespace client_server_protocol
