/*
 * Defines SetUserSelfRegistrationOptionsRequest from its field list: a single options record, not
 * a secret one, following the request id, with the RequestWithoutNullInText variant.
 */
#include "client_server_protocol/administration_and_options/set_user_self_registration_options_request.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(SetUserSelfRegistrationOptionsRequest, RequestWithoutNullInText,
                                      CLIENT_SERVER_PROTOCOL_SET_USER_SELF_REGISTRATION_OPTIONS_REQUEST_FIELDS)

} // namespace client_server_protocol
