/*
 * Defines the message members of UserSelfRegistrationRequirementsResponse from the two Bool fields
 * of its field list.
 */
#include "client_server_protocol/user/user_self_registration_requirements_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(UserSelfRegistrationRequirementsResponse, Response,
                                      CLIENT_SERVER_PROTOCOL_USER_SELF_REGISTRATION_REQUIREMENTS_RESPONSE_FIELDS)

} // namespace client_server_protocol
