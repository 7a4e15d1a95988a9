#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/permissions/room_permissions.h"

namespace client_server_protocol {

// An administrator replaces the basic permissions layer of public rooms; a
// state sent as Inherited is not set in the layer.
//
// Arguments: Int32 request id, ByteArray the layer (RoomPermissions byte form).
class SetBasicPublicRoomPermissionsRequest : public Request
{
public:
    // The null request: every state Inherited.
    SetBasicPublicRoomPermissionsRequest();
    SetBasicPublicRoomPermissionsRequest(qint32 requestId, const RoomPermissions &basicPublicRoomPermissions);

    const RoomPermissions &basicPublicRoomPermissions() const { return m_basicPublicRoomPermissions; }

    // By index. A missing or mistyped argument, or layer bytes that are no
    // RoomPermissions, log "Wrong args:" at critical level and give the null
    // request: no partial layer is accepted. States missing from the layer
    // read as Inherited.
    static SetBasicPublicRoomPermissionsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The layer, without the request id.
    QString toString() const override;

private:
    RoomPermissions m_basicPublicRoomPermissions;
};

class SetBasicPublicRoomPermissionsResponse : public FieldlessResponse<SetBasicPublicRoomPermissionsResponse,
                                                  NetworkMessageType::SetBasicPublicRoomPermissionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
