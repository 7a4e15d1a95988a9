/*
 * Converts the request that replaces one user's personal permissions layer in one room to and from
 * an argument list, and prints it for debugging. fromArgs reads the request id, the user id, the
 * room id and the layer bytes in sequence, then decodes the layer as RoomPermissions. Any read or
 * decoding failure gives the null request with both ids 0. toArgs writes the four arguments in the
 * same order.
 */
#include "client_server_protocol/src/set_personal_room_permissions_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SetPersonalRoomPermissionsRequest::SetPersonalRoomPermissionsRequest()
    : Request(NetworkMessageType::SetPersonalRoomPermissionsRequest)
    , m_userId(0)
    , m_roomId(0)
{
}

SetPersonalRoomPermissionsRequest::SetPersonalRoomPermissionsRequest(qint32 requestId, qint64 userId, qint64 roomId,
                                                                     const RoomPermissions &personalRoomPermissions)
    : Request(NetworkMessageType::SetPersonalRoomPermissionsRequest, requestId)
    , m_userId(userId)
    , m_roomId(roomId)
    , m_personalRoomPermissions(personalRoomPermissions)
{
}

SetPersonalRoomPermissionsRequest SetPersonalRoomPermissionsRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    // The user id comes before the room id both here and in toArgs. Both are Int64, so swapping
    // them on one side only would silently exchange the two ids instead of failing the read.
    const qint64 userId = reader.readInt64();
    const qint64 roomId = reader.readInt64();
    const QByteArray layerBytes = reader.readByteArray();
    RoomPermissions personalRoomPermissions;
    // Short-circuit evaluation skips decoding when any sequential read failed.
    if (reader.hasError() || !RoomPermissions::fromByteArray(layerBytes, &personalRoomPermissions)) {
        qCritical() << "Wrong args:" << args.toString();
        // Ids read before the failure are discarded, so a handler never sees a real user or room
        // paired with a missing layer.
        return SetPersonalRoomPermissionsRequest();
    }
    return SetPersonalRoomPermissionsRequest(requestId, userId, roomId, personalRoomPermissions);
}

ArgList SetPersonalRoomPermissionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_userId);
    args.appendInt64(m_roomId);
    // The layer goes last, at index 3, matching fromArgs.
    args.appendByteArray(m_personalRoomPermissions.toByteArray());
    return args;
}

QString SetPersonalRoomPermissionsRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_personalRoomPermissions.toString()"), m_personalRoomPermissions.toString());
    return builder.toString();
}

} // namespace client_server_protocol
