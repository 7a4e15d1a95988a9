/*
 * Converts a clone-room request to and from its argument list and a debug string. fromArgs
 * consumes the arguments in the same order that toArgs appends them (request id, room id, new
 * name), so the two must change together.
 */
#include "client_server_protocol/src/clone_public_room_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

ClonePublicRoomRequest::ClonePublicRoomRequest()
    : Request(NetworkMessageType::ClonePublicRoomRequest)
    , m_roomIdToBeCloned(0)
{
}

ClonePublicRoomRequest::ClonePublicRoomRequest(qint32 requestId, qint64 roomIdToBeCloned,
                                               const QString &clonedRoomName)
    : Request(NetworkMessageType::ClonePublicRoomRequest, requestId)
    , m_roomIdToBeCloned(roomIdToBeCloned)
    , m_clonedRoomName(clonedRoomName)
{
}

ClonePublicRoomRequest ClonePublicRoomRequest::fromArgs(const ArgList &args)
{
    // Reads advance through the list one after another, and hasError is tested only once, after
    // the last read, so a failed read at any step sends the whole list to the null request.
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 roomIdToBeCloned = reader.readInt64();
    const QString clonedRoomName = reader.readString();
    if (reader.hasError()) {
        qCritical() << "Wrong args:" << args.toString();
        // Values already read are dropped: a list holding only request id 5 and room 9 fails at
        // the string and returns room 0 with an empty name.
        return ClonePublicRoomRequest();
    }
    return ClonePublicRoomRequest(requestId, roomIdToBeCloned, clonedRoomName);
}

ArgList ClonePublicRoomRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomIdToBeCloned);
    args.appendString(m_clonedRoomName);
    return args;
}

QString ClonePublicRoomRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_roomIdToBeCloned"), QString::number(m_roomIdToBeCloned));
    builder.add(QStringLiteral("m_clonedRoomName"), m_clonedRoomName);
    return builder.toString();
}

} // namespace client_server_protocol
