/*
 * Binds the PermissionLayerResponse template to the public room permissions layer, which gives the
 * response its message type, its text label and a named accessor.
 */
#pragma once

#include "client_server_protocol/permissions/permission_layer_response.h"
#include "persistent_data_entities/permissions/room_permissions.h"

namespace client_server_protocol {

// The answer to BasicPublicRoomPermissionsRequest: the basic permissions layer of public rooms.
class BasicPublicRoomPermissionsResponse
    : public PermissionLayerResponse<BasicPublicRoomPermissionsResponse,
                                     NetworkMessageType::BasicPublicRoomPermissionsResponse, RoomPermissions>
{
public:
    // The template's toString reads this as the field name shown beside the layer's text.
    static constexpr char kLayerLabel[] = "m_basicPublicRoomPermissions.toString()";

    using PermissionLayerResponse::PermissionLayerResponse;

    // Exposes the template's protected layer() under this layer's own name.
    const RoomPermissions &basicPublicRoomPermissions() const { return layer(); }
};

} // namespace client_server_protocol
