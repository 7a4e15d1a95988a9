/*
 * Defines UserSelfRegistrationResponse's message members from its one field, the registration
 * result.
 */
#include "client_server_protocol/user/user_self_registration_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UserSelfRegistrationResponse, Response,
                                      CLIENT_SERVER_PROTOCOL_USER_SELF_REGISTRATION_RESPONSE_FIELDS)

} // namespace client_server_protocol
