/*
 * Defines the message members that the field macro declares for SetUserProfileFieldsRequest, from
 * its user id and UserProperties record fields.
 */
#include "client_server_protocol/user/set_user_profile_fields_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetUserProfileFieldsRequest, RequestWithoutIdInText,
                                      CLIENT_SERVER_PROTOCOL_SET_USER_PROFILE_FIELDS_REQUEST_FIELDS)

} // namespace client_server_protocol
