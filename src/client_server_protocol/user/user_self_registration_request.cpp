/*
 * Defines UserSelfRegistrationRequest's message members from its name, password, e-mail address
 * and verification code fields.
 */
#include "client_server_protocol/user/user_self_registration_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UserSelfRegistrationRequest, Request,
                                      CLIENT_SERVER_PROTOCOL_USER_SELF_REGISTRATION_REQUEST_FIELDS)

} // namespace client_server_protocol
