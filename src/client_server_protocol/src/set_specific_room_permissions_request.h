#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/permissions/room_permissions.h"

namespace client_server_protocol {

// Replaces the specific permissions layer of one room. Answered by
// SetSpecificRoomPermissionsResponse, also when refused.
//
// Arguments: Int32 request id, Int64 room id, ByteArray the layer
// (RoomPermissions byte form).
class SetSpecificRoomPermissionsRequest : public Request
{
public:
    // The null request: room 0, every state Inherited.
    SetSpecificRoomPermissionsRequest();
    SetSpecificRoomPermissionsRequest(qint32 requestId, qint64 roomId,
                                      const RoomPermissions &specificRoomPermissions);

    qint64 roomId() const { return m_roomId; }
    const RoomPermissions &specificRoomPermissions() const { return m_specificRoomPermissions; }

    // In sequence; states missing from the layer read as Inherited. A failed
    // read, or layer bytes that are no RoomPermissions (after the layer's own
    // log), log "Wrong args:" at critical level and give the null request: no
    // partial layer is accepted.
    static SetSpecificRoomPermissionsRequest fromArgs(const ArgList &args);
    // The layer with every key.
    ArgList toArgs() const override;
    // Without the request id.
    QString toString() const override;

private:
    qint64 m_roomId;
    RoomPermissions m_specificRoomPermissions;
};

class SetSpecificRoomPermissionsResponse
    : public FieldlessResponse<SetSpecificRoomPermissionsResponse, NetworkMessageType::SetSpecificRoomPermissionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
