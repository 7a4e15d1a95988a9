/*
 * Binds the PermissionLayerEvent template to the global permissions layer, which gives the event
 * its message type, its text label and a named accessor.
 */
#pragma once

#include "client_server_protocol/permissions/permission_layer_event.h"
#include "persistent_data_entities/permissions/global_permissions.h"

namespace client_server_protocol {

// Sent to every session when the basic global permissions layer changed.
class BasicGlobalPermissionsChangedEvent
    : public PermissionLayerEvent<BasicGlobalPermissionsChangedEvent,
                                  NetworkMessageType::BasicGlobalPermissionsChangedEvent, GlobalPermissions>
{
public:
    // The template's toString reads this as the field name shown beside the layer's text.
    static constexpr char kLayerLabel[] = "m_basicGlobalPermissions.toString()";

    using PermissionLayerEvent::PermissionLayerEvent;

    // Exposes the template's protected layer() under this layer's own name.
    const GlobalPermissions &basicGlobalPermissions() const { return layer(); }
};

} // namespace client_server_protocol
