/*
 * Holds the outcome of authenticating a request and turns it into an HTTP status or a JSON reply.
 * A success keeps the user and session; a failure keeps only its code and text.
 */
#include "http_request_processor/impl/user_auth_result.h"

#include "http_request_processor/impl/json_response.h"

#include <QtCore/QDebug>

namespace http_request_processor_impl {

UserAuthResult::UserAuthResult(const User &user, const QByteArray &userSessionId)
    : m_errorCode(Success)
    , m_user(user)
    , m_userSessionId(userSessionId)
{
}

UserAuthResult::UserAuthResult(ErrorCode errorCode, const QString &errorText)
    : m_errorCode(errorCode)
    , m_errorText(errorText)
{
}

HttpResponseStatusCode UserAuthResult::toHttpResponseStatusCode(ErrorCode errorCode)
{
    switch (errorCode) {
    case Unauthorized:
        return HttpResponseStatusCode(401);
    case BadRequest:
        return HttpResponseStatusCode(400);
    case Success:
        return HttpResponseStatusCode(200);
    }
    // Reached only by an integer cast to ErrorCode outside the three listed values.
    qCritical() << "Unhandled case" << int(errorCode);
    return HttpResponseStatusCode(500);
}

void UserAuthResult::writeTo(HttpResponse *response) const
{
    // The body holds only httpStatusCode, plus errorText when the text is not empty.
    JsonResponse(toHttpResponseStatusCode(m_errorCode), m_errorText).writeTo(response);
}

QString UserAuthResult::toString() const
{
    // -1 stands for no user. The session appears only as present or absent.
    return QStringLiteral("UserAuthResult(errorCode=%1, errorText=%2, userId=%3, hasUserSession=%4)")
        .arg(int(m_errorCode))
        .arg(m_errorText)
        .arg(m_user.isNull() ? -1 : m_user.userId())
        .arg(m_userSessionId.isEmpty() ? QStringLiteral("false") : QStringLiteral("true"));
}

} // namespace http_request_processor_impl
