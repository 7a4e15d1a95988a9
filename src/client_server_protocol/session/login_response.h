#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/session/login_response_status.h"

#define CLIENT_SERVER_PROTOCOL_LOGIN_RESPONSE_FIELDS(F)                      \
    F(status, Enum8<LoginResponseStatus, LoginResponseStatus::UnknownError>) \
    /* whole in the text, never in logs */                                   \
    F(userSessionId, SecretBytesShownAsHex)                                  \
    /* -1 when the list stops before it */                                   \
    F(userId, OptionalInt64Or<-1>)                                           \
    F(isCloudModeEnabled, OptionalBool)

namespace client_server_protocol {

// The answer to a LoginRequest: the outcome, and on success the id of the
// user session and the user's id. No ResponseError travels: an error given to
// the error constructor stays in memory, and a response read has none.
//
// Arguments: Int32 request id, Int8 status, ByteArray session id, Int64 user
// id, Bool cloud mode; the last two optional on reading, always written.
//
// The session id is a secret: the type is kept out of logs by name only.
class LoginResponse : public Response
{
public:
    // The error form: the null response's values with this request id and error.
    LoginResponse(qint32 requestId, const ResponseError &error);

    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(LoginResponse, Response, CLIENT_SERVER_PROTOCOL_LOGIN_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
