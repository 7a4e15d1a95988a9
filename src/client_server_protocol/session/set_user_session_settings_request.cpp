/*
 * Expands the shared message-definition macro for SetUserSessionSettingsRequest, with the Request
 * kind and its one-field list.
 */
#include "client_server_protocol/session/set_user_session_settings_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetUserSessionSettingsRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_SET_USER_SESSION_SETTINGS_REQUEST_FIELDS)

} // namespace client_server_protocol
