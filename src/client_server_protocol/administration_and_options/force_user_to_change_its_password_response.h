#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_FORCE_USER_TO_CHANGE_ITS_PASSWORD_RESPONSE_FIELDS(F) \
    F(userId, Int64)                                                                \
    F(newTemporaryPassword, Password)

namespace client_server_protocol {

// The answer to ForceUserToChangeItsPasswordRequest: the user's id and, on
// success, the new temporary password in clear text (empty when the error is
// set).
//
// The password is a secret: the type is marked NotForLogs, so its text never
// reaches a log (use toLogString()), the text itself shows only the
// password's length, and a "Wrong args:" line leaves the password out.
//
// Arguments: Int32 request id, ByteArray error, Int64 user id, String new
// temporary password.
class ForceUserToChangeItsPasswordResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(ForceUserToChangeItsPasswordResponse, ResponseWithError,
                                          CLIENT_SERVER_PROTOCOL_FORCE_USER_TO_CHANGE_ITS_PASSWORD_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
