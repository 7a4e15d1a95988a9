#pragma once

#include "client_server_protocol/permissions/permission_layer_event.h"
#include "persistent_data_entities/permissions/room_permissions.h"

namespace client_server_protocol {

// Sent to every session when the basic permissions layer of private rooms changed.
class BasicPrivateRoomPermissionsChangedEvent
    : public PermissionLayerEvent<BasicPrivateRoomPermissionsChangedEvent,
                                  NetworkMessageType::BasicPrivateRoomPermissionsChangedEvent, RoomPermissions>
{
public:
    static constexpr char kLayerLabel[] = "m_basicPrivateRoomPermissions.toString()";

    using PermissionLayerEvent::PermissionLayerEvent;

    const RoomPermissions &basicPrivateRoomPermissions() const { return layer(); }
};

} // namespace client_server_protocol
