#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_CHECK_EMAIL_ADDRESS_VERIFICATION_CODE_RESPONSE_FIELDS(F) \
    F(isVerificationCodeValid, Bool)

namespace client_server_protocol {

// Whether the checked verification code matches a remembered one. Carries no
// error.
//
// Arguments: Int32 request id, Bool valid.
class CheckEmailAddressVerificationCodeResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(CheckEmailAddressVerificationCodeResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_CHECK_EMAIL_ADDRESS_VERIFICATION_CODE_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
