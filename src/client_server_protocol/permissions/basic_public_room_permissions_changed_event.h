#pragma once

#include "client_server_protocol/permissions/permission_layer_event.h"
#include "persistent_data_entities/permissions/room_permissions.h"

namespace client_server_protocol {

// Sent to every session when the basic permissions layer of public rooms changed.
class BasicPublicRoomPermissionsChangedEvent
    : public PermissionLayerEvent<BasicPublicRoomPermissionsChangedEvent,
                                  NetworkMessageType::BasicPublicRoomPermissionsChangedEvent, RoomPermissions>
{
public:
    static constexpr char kLayerLabel[] = "m_basicPublicRoomPermissions.toString()";

    using PermissionLayerEvent::PermissionLayerEvent;

    const RoomPermissions &basicPublicRoomPermissions() const { return layer(); }
};

} // namespace client_server_protocol
