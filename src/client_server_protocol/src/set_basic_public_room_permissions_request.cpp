/*
 * Converts the request that replaces the basic permissions layer of public rooms to and from a
 * positional argument list, and prints it for debugging. fromArgs takes index 0 as the request id
 * and index 1 as the layer bytes, decodes them as RoomPermissions, and rejects the whole request
 * on any failure. toArgs writes those two arguments in the same order.
 */
#include "client_server_protocol/src/set_basic_public_room_permissions_request.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>

namespace client_server_protocol {

SetBasicPublicRoomPermissionsRequest::SetBasicPublicRoomPermissionsRequest()
    : Request(NetworkMessageType::SetBasicPublicRoomPermissionsRequest)
{
}

SetBasicPublicRoomPermissionsRequest::SetBasicPublicRoomPermissionsRequest(
    qint32 requestId, const RoomPermissions &basicPublicRoomPermissions)
    : Request(NetworkMessageType::SetBasicPublicRoomPermissionsRequest, requestId)
    , m_basicPublicRoomPermissions(basicPublicRoomPermissions)
{
}

SetBasicPublicRoomPermissionsRequest SetBasicPublicRoomPermissionsRequest::fromArgs(const ArgList &args)
{
    qint32 requestId = 0;
    QByteArray layerBytes;
    RoomPermissions basicPublicRoomPermissions;
    // Decoding runs only if both indexed reads succeeded, because || stops at the first false
    // result.
    if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &layerBytes)
        || !RoomPermissions::fromByteArray(layerBytes, &basicPublicRoomPermissions)) {
        qCritical() << "Wrong args:" << args.toString();
        // The default-constructed request is returned, not one built from partly filled locals.
        return SetBasicPublicRoomPermissionsRequest();
    }
    return SetBasicPublicRoomPermissionsRequest(requestId, basicPublicRoomPermissions);
}

ArgList SetBasicPublicRoomPermissionsRequest::toArgs() const
{
    ArgList args;
    args.appendInt32(requestId());
    args.appendByteArray(m_basicPublicRoomPermissions.toByteArray());
    return args;
}

QString SetBasicPublicRoomPermissionsRequest::toString() const
{
    DebugStringBuilder builder(type().name());
    // Prints whether the request is null; the request id is left out.
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    builder.add(QStringLiteral("m_basicPublicRoomPermissions.toString()"), m_basicPublicRoomPermissions.toString());
    return builder.toString();
}

} // namespace client_server_protocol
