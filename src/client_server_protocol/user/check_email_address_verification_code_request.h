#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_CHECK_EMAIL_ADDRESS_VERIFICATION_CODE_REQUEST_FIELDS(F) \
    F(userName, String)                                                                \
    F(emailAddress, String)                                                            \
    F(verificationCode, SecretString)

namespace client_server_protocol {

// Asks, before login, whether a verification code is the one mailed for a user
// name and address. Answered by CheckEmailAddressVerificationCodeResponse.
//
// The code is a secret: the type is marked NotForLogs, so its text never
// reaches a log (use toLogString()), and a "Wrong args:" line leaves it out.
//
// Arguments: Int32 request id, String user name, String e-mail address,
// String verification code.
class CheckEmailAddressVerificationCodeRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(CheckEmailAddressVerificationCodeRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_CHECK_EMAIL_ADDRESS_VERIFICATION_CODE_REQUEST_FIELDS)
};

} // namespace client_server_protocol
