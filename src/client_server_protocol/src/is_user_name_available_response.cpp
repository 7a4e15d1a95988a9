/*
 * Converts an IsUserNameAvailableResponse between its object form and an argument list of request
 * id then availability flag, and formats it for debugging. The filled constructor passes an empty
 * ResponseError, and the list has no slot for an error, so none travels with this message.
 */
#include "client_server_protocol/src/is_user_name_available_response.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

// The null response reports the name as unavailable, so a failed parse never reads as a free name.
IsUserNameAvailableResponse::IsUserNameAvailableResponse()
    : Response(NetworkMessageType::IsUserNameAvailableResponse)
    , m_isUserNameAvailable(false)
{
}

IsUserNameAvailableResponse::IsUserNameAvailableResponse(qint32 requestId, bool isUserNameAvailable)
    : Response(NetworkMessageType::IsUserNameAvailableResponse, requestId, ResponseError())
    , m_isUserNameAvailable(isUserNameAvailable)
{
}

IsUserNameAvailableResponse IsUserNameAvailableResponse::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    bool isUserNameAvailable = false;
    // A missing flag fails the read instead of taking a default, so a one-element list gives the
    // null response.
    if (!args.getInt32(0, &requestId) || !args.getBool(1, &isUserNameAvailable)) {
        qCritical() << "Wrong args:" << args.toString();
        return IsUserNameAvailableResponse();
    }
    return IsUserNameAvailableResponse(requestId, isUserNameAvailable);
}

ArgList IsUserNameAvailableResponse::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendBool(m_isUserNameAvailable);
    return args;
}

QString IsUserNameAvailableResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.addBool(QStringLiteral("m_isUserNameAvailable"), m_isUserNameAvailable);
    return builder.toString();
}

} // namespace client_server_protocol
