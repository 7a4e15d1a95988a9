/*
 * Converts a room deletion request to and from a two-element argument list and a debug string; the
 * matching response carries no fields.
 */
#include "client_server_protocol/src/delete_room_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

DeleteRoomRequest::DeleteRoomRequest()
    : Request(NetworkMessageType::DeleteRoomRequest)
    , m_roomId(0)
{
}

DeleteRoomRequest::DeleteRoomRequest(qint32 requestId, qint64 roomId)
    : Request(NetworkMessageType::DeleteRoomRequest, requestId)
    , m_roomId(roomId)
{
}

DeleteRoomRequest DeleteRoomRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    // The Int64 at index 1 is required. For example, a list holding just request id 3 gives the
    // null request with room 0, not a request with id 3 for room 0.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId)) {
        qCritical() << "Wrong args:" << args.toString();
        return DeleteRoomRequest();
    }
    return DeleteRoomRequest(requestId, roomId);
}

ArgList DeleteRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    return args;
}

QString DeleteRoomRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    return builder.toString();
}

} // namespace client_server_protocol
