/*
 * Defines the error constructor of LoginResponse: it keeps the given error, zeroes the user id and
 * turns off cloud mode. The message macro defines the rest.
 */
#include "client_server_protocol/session/login_response.h"

namespace client_server_protocol {

LoginResponse::LoginResponse(qint32 requestId, const ResponseError &error)
    : Response(NetworkMessageType::LoginResponse, requestId, error)
    , m_status(LoginResponseStatus::UnknownError)
    , m_userId(0)
    , m_isCloudModeEnabled(false)
{
}

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(LoginResponse, Response, CLIENT_SERVER_PROTOCOL_LOGIN_RESPONSE_FIELDS)

} // namespace client_server_protocol
