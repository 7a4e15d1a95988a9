/*
 * Carries a request to grant or withdraw moderator status for one user in one public room, and
 * converts it to and from a positional argument list. fromArgs reads the four values by fixed
 * index and toArgs appends them in that same order, so the two must change together. toString
 * renders the fields for debugging.
 */
#include "client_server_protocol/src/set_public_room_moderator_request.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

SetPublicRoomModeratorRequest::SetPublicRoomModeratorRequest()
    : Request(NetworkMessageType::SetPublicRoomModeratorRequest)
    , m_roomId(0)
    , m_targetUserId(0)
    , m_isModerator(false)
{
}

SetPublicRoomModeratorRequest::SetPublicRoomModeratorRequest(qint32 requestId, qint64 roomId, qint64 targetUserId,
                                                             bool isModerator)
    : Request(NetworkMessageType::SetPublicRoomModeratorRequest, requestId)
    , m_roomId(roomId)
    , m_targetUserId(targetUserId)
    , m_isModerator(isModerator)
{
}

SetPublicRoomModeratorRequest SetPublicRoomModeratorRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    qint64 roomId = 0;
    qint64 targetUserId = 0;
    bool isModerator = false;
    // The || chain stops at the first getter that fails, so later indices are not read. Any
    // failure, including a list shorter than four, discards every value already read.
    if (!args.getInt32(0, &requestId) || !args.getInt64(1, &roomId) || !args.getInt64(2, &targetUserId)
        || !args.getBool(3, &isModerator)) {
        qCritical() << "Wrong args:" << args.toString();
        return SetPublicRoomModeratorRequest();
    }
    return SetPublicRoomModeratorRequest(requestId, roomId, targetUserId, isModerator);
}

ArgList SetPublicRoomModeratorRequest::toArgs() const
{
    ArgList args;
    // This order must match the indices fromArgs reads: 0 request id, 1 room, 2 user, 3 flag.
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendInt64(m_targetUserId);
    args.appendBool(m_isModerator);
    return args;
}

QString SetPublicRoomModeratorRequest::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_targetUserId"), QString::number(m_targetUserId));
    builder.addBool(QStringLiteral("m_isModerator"), m_isModerator);
    return builder.toString();
}

} // namespace client_server_protocol
