/*
 * Carries a room id and that room's specific permissions layer, which travels as a RoomPermissions
 * byte array. fromArgs reads the id, the room and the bytes in sequence, then decodes the layer
 * into a local. toArgs writes the three in the same order using the layer's own byte form.
 * toString shows the null flag, the room and the layer's text.
 */
#include "client_server_protocol/src/set_specific_room_permissions_request.h"

#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SetSpecificRoomPermissionsRequest::SetSpecificRoomPermissionsRequest()
    : Request(NetworkMessageType::SetSpecificRoomPermissionsRequest)
    , m_roomId(0)
{
}

SetSpecificRoomPermissionsRequest::SetSpecificRoomPermissionsRequest(qint32 requestId, qint64 roomId,
                                                                     const RoomPermissions &specificRoomPermissions)
    : Request(NetworkMessageType::SetSpecificRoomPermissionsRequest, requestId)
    , m_roomId(roomId)
    , m_specificRoomPermissions(specificRoomPermissions)
{
}

SetSpecificRoomPermissionsRequest SetSpecificRoomPermissionsRequest::fromArgs(const ArgList &args)
{
    ArgReader reader(args);
    const qint32 requestId = reader.readInt32();
    const qint64 roomId = reader.readInt64();
    const QByteArray layerBytes = reader.readByteArray();
    // Filled by fromByteArray and used only when that call returns true.
    RoomPermissions specificRoomPermissions;
    // The || stops at a reader error, so the layer bytes are decoded only when all three reads
    // succeeded. Unlike the options requests, a layer that fails to decode rejects the whole
    // request.
    if (reader.hasError() || !RoomPermissions::fromByteArray(layerBytes, &specificRoomPermissions)) {
        qCritical() << "Wrong args:" << args.toString();
        return SetSpecificRoomPermissionsRequest();
    }
    return SetSpecificRoomPermissionsRequest(requestId, roomId, specificRoomPermissions);
}

ArgList SetSpecificRoomPermissionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendInt64(m_roomId);
    args.appendByteArray(m_specificRoomPermissions.toByteArray());
    return args;
}

QString SetSpecificRoomPermissionsRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    // The label says m_isNull, but the value comes from the base's isNull().
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_roomId"), QString::number(m_roomId));
    builder.add(QStringLiteral("m_specificRoomPermissions.toString()"), m_specificRoomPermissions.toString());
    return builder.toString();
}

} // namespace client_server_protocol
