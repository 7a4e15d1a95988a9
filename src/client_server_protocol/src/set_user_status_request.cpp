/*
 * Encodes a status change as request id, user id and the status as one signed byte, and decodes it
 * by index. The status crosses the wire as its integer value: toInt on the way out, fromInt on the
 * way in.
 */
#include "client_server_protocol/src/set_user_status_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetUserStatusRequest::SetUserStatusRequest()
    : Request(NetworkMessageType::SetUserStatusRequest)
    , m_userId(0)
    , m_userStatus(UserStatus::Active)
{
}

SetUserStatusRequest::SetUserStatusRequest(qint32 requestId, qint64 userId, UserStatus userStatus)
    : Request(NetworkMessageType::SetUserStatusRequest, requestId)
    , m_userId(userId)
    , m_userStatus(userStatus)
{
}

SetUserStatusRequest SetUserStatusRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 userId = 0;
    qint8 statusValue = 0;
    // Any failed getter, such as a missing third element, ends the chain and yields the null
    // request.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &userId) || !args.getInt8(2, &statusValue)) {
        qCritical() << "Wrong args:" << args.toString();
        return SetUserStatusRequest();
    }
    // The byte is turned into a status only after all three arguments were read.
    return SetUserStatusRequest(requestId, userId, UserStatus::fromInt(statusValue));
}

ArgList SetUserStatusRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    // The cast keeps only what fits in qint8. A round trip needs every status value to fit in that
    // range.
    args.appendInt8(qint8(m_userStatus.toInt()));
    return args;
}

QString SetUserStatusRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    // The status is logged by name rather than by its number.
    builder.add(QStringLiteral("m_userStatus.name()"), m_userStatus.name());
    return builder.toString();
}

} // namespace client_server_protocol
