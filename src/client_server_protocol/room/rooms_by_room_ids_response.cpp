/*
 * Turns a RoomsByRoomIdsResponse into an argument list and back, and into debug text. toArgs
 * writes the request id, then the rooms and the memberships, each packed into one byte array by
 * its serializer. fromArgs reverses this, and any failure in reading or decoding yields the null
 * response. The error is never written, so the request-id constructor always builds a response
 * with NoError.
 */
#include "client_server_protocol/room/rooms_by_room_ids_response.h"

#include "client_server_protocol/impl/network_message_util.h"
#include "client_server_protocol/impl/room_serializer.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QList>

namespace client_server_protocol {

RoomsByRoomIdsResponse::RoomsByRoomIdsResponse()
    : Response(NetworkMessageType::RoomsByRoomIdsResponse)
{
}

RoomsByRoomIdsResponse::RoomsByRoomIdsResponse(qint32 requestId, const RoomSet &rooms,
                                               const UserToRoomRelationSet &userToRoomRelations)
    : Response(NetworkMessageType::RoomsByRoomIdsResponse, requestId, ResponseError())
    , m_rooms(rooms)
    , m_userToRoomRelations(userToRoomRelations)
{
}

RoomsByRoomIdsResponse RoomsByRoomIdsResponse::fromArgs(const ArgList &args)
{
    using client_server_protocol_impl::NetworkMessageUtil;
    using client_server_protocol_impl::RoomSerializer;
    qint32 requestId = 0;
    QByteArray roomBytes;
    QByteArray relationBytes;
    RoomSet rooms;
    QList<UserToRoomRelation> relations;
    // Reads and decodes in order and stops at the first failure, so a bad room blob means the
    // membership bytes are never decoded.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &roomBytes) || !args.getByteArray(2, &relationBytes)
        || !RoomSerializer::fromByteArray(roomBytes, &rooms)
        || !NetworkMessageUtil::fromByteArray(relationBytes, &relations)) {
        qCritical() << "Wrong args:" << args.toString();
        return RoomsByRoomIdsResponse();
    }
    // Memberships arrive as a plain list and the set is built from it, which keeps the first of
    // several memberships of one user in one room.
    return RoomsByRoomIdsResponse(requestId, rooms, UserToRoomRelationSet(relations));
}

ArgList RoomsByRoomIdsResponse::toArgs() const
{
    using client_server_protocol_impl::NetworkMessageUtil;
    using client_server_protocol_impl::RoomSerializer;
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(RoomSerializer::toByteArray(m_rooms));
    // The set's relations() list is what gets packed, which is why fromArgs decodes it back into a
    // QList.
    args.appendByteArray(NetworkMessageUtil::toByteArray(m_userToRoomRelations.relations()));
    return args;
}

QString RoomsByRoomIdsResponse::toString() const
{
    DebugStringBuilder builder = debugStringBuilder();
    builder.add(QStringLiteral("m_rooms.toString()"), m_rooms.toString());
    builder.add(QStringLiteral("m_userToRoomRelations.toString()"), m_userToRoomRelations.toString());
    return builder.toString();
}

} // namespace client_server_protocol
