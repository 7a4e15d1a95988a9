/*
 * Converts the user-picture request to and from three indexed arguments: the request id, the user
 * id, and the last-modified time of the client's copy in UTC milliseconds. fromArgs and toArgs
 * must keep indices 0, 1 and 2 in the same order and with the same types.
 */
#include "client_server_protocol/src/user_picture_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

UserPictureRequest::UserPictureRequest()
    : Request(NetworkMessageType::UserPictureRequest)
    , m_userId(0)
    , m_userPictureLastModifiedUtcMillis(0)
{
}

UserPictureRequest::UserPictureRequest(qint32 requestId, qint64 userId, qint64 userPictureLastModifiedUtcMillis)
    : Request(NetworkMessageType::UserPictureRequest, requestId)
    , m_userId(userId)
    , m_userPictureLastModifiedUtcMillis(userPictureLastModifiedUtcMillis)
{
}

UserPictureRequest UserPictureRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 userId = 0;
    qint64 lastModifiedUtcMillis = 0;
    // Each getter reads a fixed index. A failure at any of them stops the chain and returns the
    // null request, with user 0 and time 0.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &userId) || !args.getInt64(2, &lastModifiedUtcMillis)) {
        qCritical() << "Wrong args:" << args.toString();
        return UserPictureRequest();
    }
    return UserPictureRequest(requestId, userId, lastModifiedUtcMillis);
}

ArgList UserPictureRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    // A time of 0, as in the null request, is sent as is, because nothing here checks the value's
    // range.
    args.appendInt64(m_userPictureLastModifiedUtcMillis);
    return args;
}

QString UserPictureRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_userPictureLastModifiedUtcMillis"),
                QString::number(m_userPictureLastModifiedUtcMillis));
    return builder.toString();
}

} // namespace client_server_protocol
