/*
 * Converts an IsUserNameAvailableRequest between its object form and an argument list of request
 * id then user name, and formats it as debug text. fromArgs reads by index in the order toArgs
 * writes, so the two must change together.
 */
#include "client_server_protocol/src/is_user_name_available_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

IsUserNameAvailableRequest::IsUserNameAvailableRequest()
    : Request(NetworkMessageType::IsUserNameAvailableRequest)
{
}

IsUserNameAvailableRequest::IsUserNameAvailableRequest(qint32 requestId, const QString &userName)
    : Request(NetworkMessageType::IsUserNameAvailableRequest, requestId)
    , m_userName(userName)
{
}

IsUserNameAvailableRequest IsUserNameAvailableRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QString userName;
    if (!args.getInt32(0, &requestId) || !args.getString(1, &userName)) {
        // The whole list is logged unmasked; unlike the login messages, none of its arguments is
        // filtered out.
        qCritical() << "Wrong args:" << args.toString();
        return IsUserNameAvailableRequest();
    }
    return IsUserNameAvailableRequest(requestId, userName);
}

ArgList IsUserNameAvailableRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_userName);
    return args;
}

QString IsUserNameAvailableRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    // The name goes into the text in full, unmasked.
    builder.add(QStringLiteral("m_userName"), m_userName);
    return builder.toString();
}

} // namespace client_server_protocol
