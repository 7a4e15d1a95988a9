/*
 * Instantiates the shared Event definition for CameraSnapshotBroadcast over the sender's user id
 * and image bytes, shown by size.
 */
#include "client_server_protocol/media/camera_snapshot_broadcast.h"

namespace client_server_protocol {

CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(CameraSnapshotBroadcast, Event,
                                      CLIENT_SERVER_PROTOCOL_CAMERA_SNAPSHOT_BROADCAST_FIELDS)

} // namespace client_server_protocol
