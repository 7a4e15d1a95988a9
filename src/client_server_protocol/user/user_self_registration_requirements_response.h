#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_USER_SELF_REGISTRATION_REQUIREMENTS_RESPONSE_FIELDS(F) \
    F(isUserSelfRegistrationEnabled, Bool)                                            \
    F(isEmailVerificationRequired, Bool)

namespace client_server_protocol {

// The two flags of the server's self-registration options. Carries no error.
//
// Arguments: Int32 request id, Bool self-registration open, Bool e-mail
// verification required.
class UserSelfRegistrationRequirementsResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UserSelfRegistrationRequirementsResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_USER_SELF_REGISTRATION_REQUIREMENTS_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
