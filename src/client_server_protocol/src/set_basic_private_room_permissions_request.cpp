/*
 * Converts the request that replaces the basic permissions layer of private rooms to and from a
 * positional argument list, and prints it for debugging. fromArgs reads the request id at index 0
 * and the layer bytes at index 1, then decodes the layer; any failure rejects the whole request.
 * toArgs writes the same two arguments in the order fromArgs reads them, so the indexes in both
 * methods must change together.
 */
#include "client_server_protocol/src/set_basic_private_room_permissions_request.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SetBasicPrivateRoomPermissionsRequest::SetBasicPrivateRoomPermissionsRequest()
    : Request(NetworkMessageType::SetBasicPrivateRoomPermissionsRequest)
{
}

SetBasicPrivateRoomPermissionsRequest::SetBasicPrivateRoomPermissionsRequest(
    qint32 requestId, const RoomPermissions &basicPrivateRoomPermissions)
    : Request(NetworkMessageType::SetBasicPrivateRoomPermissionsRequest, requestId)
    , m_basicPrivateRoomPermissions(basicPrivateRoomPermissions)
{
}

SetBasicPrivateRoomPermissionsRequest SetBasicPrivateRoomPermissionsRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray layerBytes;
    RoomPermissions basicPrivateRoomPermissions;
    // Short-circuit evaluation skips decoding when either argument is missing or has the wrong
    // type.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &layerBytes)
        || !RoomPermissions::fromByteArray(layerBytes, &basicPrivateRoomPermissions)) {
        qCritical() << "Wrong args:" << args.toString();
        // The partly filled locals are discarded, so a handler sees either a complete layer or the
        // null request.
        return SetBasicPrivateRoomPermissionsRequest();
    }
    return SetBasicPrivateRoomPermissionsRequest(requestId, basicPrivateRoomPermissions);
}

ArgList SetBasicPrivateRoomPermissionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_basicPrivateRoomPermissions.toByteArray());
    return args;
}

QString SetBasicPrivateRoomPermissionsRequest::toString() const
{
    // Prints the null state instead of the request id.
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_basicPrivateRoomPermissions.toString()"), m_basicPrivateRoomPermissions.toString());
    return builder.toString();
}

} // namespace client_server_protocol
