#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/user/user_self_registration_error.h"

#define CLIENT_SERVER_PROTOCOL_USER_SELF_REGISTRATION_RESPONSE_FIELDS(F)                               \
    F(userSelfRegistrationError, Enum8<UserSelfRegistrationError, UserSelfRegistrationError::NoError>)

namespace client_server_protocol {

// The outcome of a self-registration. Carries no ResponseError: a refusal is a
// result other than NoError.
//
// Arguments: Int32 request id, Int8 result.
class UserSelfRegistrationResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UserSelfRegistrationResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_USER_SELF_REGISTRATION_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
