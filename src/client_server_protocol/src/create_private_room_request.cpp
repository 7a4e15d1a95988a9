/*
 * Converts a request for a private room with one other user to and from a two-element argument
 * list and a debug string.
 */
#include "client_server_protocol/src/create_private_room_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

CreatePrivateRoomRequest::CreatePrivateRoomRequest()
    : Request(NetworkMessageType::CreatePrivateRoomRequest)
    , m_userId(0)
{
}

CreatePrivateRoomRequest::CreatePrivateRoomRequest(qint32 requestId, qint64 userId)
    : Request(NetworkMessageType::CreatePrivateRoomRequest, requestId)
    , m_userId(userId)
{
}

CreatePrivateRoomRequest CreatePrivateRoomRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 userId = 0;
    // Index 0 must be an Int32 and index 1 an Int64. For example, a one-element list fails on
    // index 1 and gives user 0.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &userId)) {
        qCritical() << "Wrong args:" << args.toString();
        return CreatePrivateRoomRequest();
    }
    return CreatePrivateRoomRequest(requestId, userId);
}

ArgList CreatePrivateRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    return args;
}

QString CreatePrivateRoomRequest::toString() const
{
    // The text is built from the type name, so the request id never appears in it.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    return builder.toString();
}

} // namespace client_server_protocol
