/*
 * Defines the token renewal request from its two 64-bit fields, the target user and the expiry,
 * through the message macro.
 */
#include "client_server_protocol/session/renew_web_api_access_token_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(RenewWebApiAccessTokenRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_RENEW_WEB_API_ACCESS_TOKEN_REQUEST_FIELDS)

} // namespace client_server_protocol
