/*
 * Encodes the rename request as three positional arguments and decodes it back. Decoding gives the
 * null request when any argument is missing or mistyped, and toString adds the null flag for logs.
 */
#include "client_server_protocol/src/set_user_name_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetUserNameRequest::SetUserNameRequest()
    : Request(NetworkMessageType::SetUserNameRequest)
    , m_userId(0)
{
}

SetUserNameRequest::SetUserNameRequest(qint32 requestId, qint64 userId, const QString &userName)
    : Request(NetworkMessageType::SetUserNameRequest, requestId)
    , m_userId(userId)
    , m_userName(userName)
{
}

SetUserNameRequest SetUserNameRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 userId = 0;
    QString userName;
    // The chain short-circuits, so the first failed getter stops it and the later outputs keep
    // their starting values. Those values are discarded in favour of the null request.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &userId) || !args.getString(2, &userName)) {
        qCritical() << "Wrong args:" << args.toString();
        return SetUserNameRequest();
    }
    return SetUserNameRequest(requestId, userId, userName);
}

ArgList SetUserNameRequest::toArgs() const
{
    // Written at the indices fromArgs reads: 0 is the request id, 1 the user id, 2 the name.
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    args.appendString(m_userName);
    return args;
}

QString SetUserNameRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_userName"), m_userName);
    return builder.toString();
}

} // namespace client_server_protocol
