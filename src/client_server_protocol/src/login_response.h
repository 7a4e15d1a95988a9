#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/login_response_status.h"
#include "client_server_protocol/src/response.h"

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
    // The null response: UnknownError, empty session id, user id 0, cloud mode off.
    LoginResponse();
    LoginResponse(qint32 requestId, LoginResponseStatus status, const QByteArray &userSessionId, qint64 userId,
                  bool isCloudModeEnabled);
    // The error form: the null response's values with this request id and error.
    LoginResponse(qint32 requestId, const ResponseError &error);

    LoginResponseStatus status() const { return m_status; }
    const QByteArray &userSessionId() const { return m_userSessionId; }
    qint64 userId() const { return m_userId; }
    bool isCloudModeEnabled() const { return m_isCloudModeEnabled; }

    // In sequence. The request id, the status and the session id are required;
    // the user id (-1 without it) and the cloud flag (false without it) are read
    // only when the list goes on that far, and must then be of their type. A
    // failure logs "Wrong args:" (with the list's text less the session id) at
    // critical level and gives the null response. A status outside the
    // enumeration reads as UnknownError with the enumeration's own log.
    static LoginResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The session id whole in hexadecimal.
    QString toString() const override;

private:
    LoginResponseStatus m_status;
    QByteArray m_userSessionId;
    qint64 m_userId;
    bool m_isCloudModeEnabled;
};

} // namespace client_server_protocol
