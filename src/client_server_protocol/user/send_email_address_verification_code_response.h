#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/user/send_email_address_verification_code_error.h"

#define CLIENT_SERVER_PROTOCOL_SEND_EMAIL_ADDRESS_VERIFICATION_CODE_RESPONSE_FIELDS(F)                                                     \
    F(sendEmailAddressVerificationCodeError, Enum8<SendEmailAddressVerificationCodeError, SendEmailAddressVerificationCodeError::NoError>) \
    F(errorString, String)

namespace client_server_protocol {

// The outcome of mailing a verification code. Carries no ResponseError: a
// refusal is a result other than NoError.
//
// Arguments: Int32 request id, Int8 result, String detail (empty except for
// EmailSendingError).
class SendEmailAddressVerificationCodeResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SendEmailAddressVerificationCodeResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_SEND_EMAIL_ADDRESS_VERIFICATION_CODE_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
