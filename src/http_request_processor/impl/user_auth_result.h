#pragma once

#include "persistent_data_entities/user/user.h"
#include "web_server_kit/http_server_core/http_response_status_code.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

class HttpResponse;

namespace http_request_processor_impl {

// Who sent a web API request, and through which user session; or, on failure,
// the refusal to answer with.
class UserAuthResult
{
public:
    enum ErrorCode { Unauthorized = 0, BadRequest = 1, Success = 2 };

    // A success: the user and the session the request came through (empty
    // when it was authenticated without one).
    UserAuthResult(const User &user, const QByteArray &userSessionId);
    // A failure: a null user and no session.
    UserAuthResult(ErrorCode errorCode, const QString &errorText);

    ErrorCode errorCode() const { return m_errorCode; }
    const QString &errorText() const { return m_errorText; }
    const User &user() const { return m_user; }
    const QByteArray &userSessionId() const { return m_userSessionId; }
    bool isSuccess() const { return m_errorCode == Success; }

    // 401, 400, 200; any other value logs "Unhandled case" and gives 500.
    static HttpResponseStatusCode toHttpResponseStatusCode(ErrorCode errorCode);

    // Sends the failure as the JSON reply {"httpStatusCode", "errorText"}.
    void writeTo(HttpResponse *response) const;

    // The code and text only: never the session id.
    QString toString() const;

private:
    ErrorCode m_errorCode;
    QString m_errorText;
    User m_user;
    QByteArray m_userSessionId;
};

} // namespace http_request_processor_impl
