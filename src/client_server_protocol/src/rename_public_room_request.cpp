/*
 * Carries the rename of a public room across the wire. The field constructor fills the message,
 * and toArgs flattens it into an argument list. fromArgs rebuilds it by position, so toArgs and
 * fromArgs must keep the same order: request id, room id, name. toString gives a readable dump for
 * logs.
 */
#include "client_server_protocol/src/rename_public_room_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

RenamePublicRoomRequest::RenamePublicRoomRequest()
    : Request(NetworkMessageType::RenamePublicRoomRequest)
    , m_roomId(0)
{
}

RenamePublicRoomRequest::RenamePublicRoomRequest(qint32 requestId, qint64 roomId, const QString &roomName)
    : Request(NetworkMessageType::RenamePublicRoomRequest, requestId)
    , m_roomId(roomId)
    , m_roomName(roomName)
{
}

RenamePublicRoomRequest RenamePublicRoomRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    QString roomName;
    // The || chain stops at the first getter that fails. The partly filled locals are then
    // dropped, and the default constructor's room 0 and empty name are returned instead.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getString(2, &roomName)) {
        qCritical() << "Wrong args:" << args.toString();
        return RenamePublicRoomRequest();
    }
    return RenamePublicRoomRequest(requestId, roomId, roomName);
}

ArgList RenamePublicRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendString(m_roomName);
    return args;
}

QString RenamePublicRoomRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_roomName"), m_roomName);
    return builder.toString();
}

} // namespace client_server_protocol
