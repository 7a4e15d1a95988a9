/*
 * Defines ForceUserToChangeItsPasswordResponse's members from its field list, the user id then the
 * temporary password, on the ResponseWithError base.
 */
#include "client_server_protocol/administration_and_options/force_user_to_change_its_password_response.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(ForceUserToChangeItsPasswordResponse, ResponseWithError,
                                      CLIENT_SERVER_PROTOCOL_FORCE_USER_TO_CHANGE_ITS_PASSWORD_RESPONSE_FIELDS)

} // namespace client_server_protocol
