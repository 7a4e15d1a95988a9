#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/permissions/room_permissions.h"

namespace client_server_protocol {

// An administrator replaces the basic permissions layer of private rooms; a
// state sent as Inherited is not set in the layer.
//
// Arguments: Int32 request id, ByteArray the layer (RoomPermissions byte form).
class SetBasicPrivateRoomPermissionsRequest : public Request
{
public:
    // The null request: every state Inherited.
    SetBasicPrivateRoomPermissionsRequest();
    SetBasicPrivateRoomPermissionsRequest(qint32 requestId, const RoomPermissions &basicPrivateRoomPermissions);

    const RoomPermissions &basicPrivateRoomPermissions() const { return m_basicPrivateRoomPermissions; }

    // By index. A missing or mistyped argument, or layer bytes that are no
    // RoomPermissions, log "Wrong args:" at critical level and give the null
    // request: no partial layer is accepted. States missing from the layer
    // read as Inherited.
    static SetBasicPrivateRoomPermissionsRequest fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    // The layer, without the request id.
    QString toString() const override;

private:
    RoomPermissions m_basicPrivateRoomPermissions;
};

class SetBasicPrivateRoomPermissionsResponse : public FieldlessResponse<SetBasicPrivateRoomPermissionsResponse,
                                                   NetworkMessageType::SetBasicPrivateRoomPermissionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
