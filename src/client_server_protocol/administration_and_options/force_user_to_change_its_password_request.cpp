/*
 * Defines ForceUserToChangeItsPasswordRequest's members from its field list, whose single field is
 * the user id.
 */
#include "client_server_protocol/administration_and_options/force_user_to_change_its_password_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(ForceUserToChangeItsPasswordRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_FORCE_USER_TO_CHANGE_ITS_PASSWORD_REQUEST_FIELDS)

} // namespace client_server_protocol
