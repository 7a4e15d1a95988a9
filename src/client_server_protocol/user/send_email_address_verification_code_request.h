#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_SEND_EMAIL_ADDRESS_VERIFICATION_CODE_REQUEST_FIELDS(F) \
    F(userName, String)                                                               \
    F(emailAddress, String)

namespace client_server_protocol {

// Asks, before login, to mail a verification code for a wanted user name to an
// address. Answered by SendEmailAddressVerificationCodeResponse.
//
// Arguments: Int32 request id, String user name, String e-mail address.
class SendEmailAddressVerificationCodeRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(SendEmailAddressVerificationCodeRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_SEND_EMAIL_ADDRESS_VERIFICATION_CODE_REQUEST_FIELDS)
};

} // namespace client_server_protocol
