#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_CAMERA_SNAPSHOT_BROADCAST_FIELDS(F) \
    F(userId, Int64)                                               \
    F(cameraSnapshotImageData, BytesShownAsSize)

namespace client_server_protocol {

// A still image of a user's camera, sent by that user's client and relayed
// unchanged to the users who share a room with them. Never compressed.
//
// Arguments: Int64 user id (the sender's own), ByteArray coded image.
class CameraSnapshotBroadcast : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(CameraSnapshotBroadcast, Event,
                                          CLIENT_SERVER_PROTOCOL_CAMERA_SNAPSHOT_BROADCAST_FIELDS)
};

} // namespace client_server_protocol
