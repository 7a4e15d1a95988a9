/*
 * Converts a public-room creation request to and from a two-element argument list of request id
 * and room name, plus a debug string.
 */
#include "client_server_protocol/src/create_public_room_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

CreatePublicRoomRequest::CreatePublicRoomRequest()
    : Request(NetworkMessageType::CreatePublicRoomRequest)
{
}

CreatePublicRoomRequest::CreatePublicRoomRequest(qint32 requestId, const QString &roomName)
    : Request(NetworkMessageType::CreatePublicRoomRequest, requestId)
    , m_roomName(roomName)
{
}

CreatePublicRoomRequest CreatePublicRoomRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QString roomName;
    // Only the types at indices 0 and 1 are checked. An empty String passes, so a request with an
    // empty name is built with the given request id and not turned into the null request here.
    if (!args.getInt32(0, &requestId) || !args.getString(1, &roomName)) {
        qCritical() << "Wrong args:" << args.toString();
        return CreatePublicRoomRequest();
    }
    return CreatePublicRoomRequest(requestId, roomName);
}

ArgList CreatePublicRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendString(m_roomName);
    return args;
}

QString CreatePublicRoomRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_roomName"), m_roomName);
    return builder.toString();
}

} // namespace client_server_protocol
