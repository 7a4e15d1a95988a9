#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_USER_SELF_REGISTRATION_REQUEST_FIELDS(F) \
    F(userName, String)                                                 \
    F(password, PasswordShownBySize)                                    \
    F(emailAddress, String)                                             \
    /* shown in the text, for tests and debugging */                    \
    F(verificationCode, SecretString)

namespace client_server_protocol {

// A person without an account registers one before login. Answered by
// UserSelfRegistrationResponse.
//
// Password and code are secrets: the type is marked NotForLogs, so its text
// never reaches a log (use toLogString()), and a "Wrong args:" line leaves both
// out.
//
// Arguments: Int32 request id, String user name, String password (plain),
// String e-mail address, String verification code (both used only when the
// server requires e-mail verification).
class UserSelfRegistrationRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UserSelfRegistrationRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_USER_SELF_REGISTRATION_REQUEST_FIELDS)
};

} // namespace client_server_protocol
