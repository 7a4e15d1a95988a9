#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/src/fieldless_response.h"
#include "client_server_protocol/src/request.h"
#include "persistent_data_entities/src/permissions/room_permissions.h"

namespace client_server_protocol {

// Replaces the personal permissions layer of one user in one room. Answered
// by SetPersonalRoomPermissionsResponse, also when refused.
//
// Arguments: Int32 request id, Int64 user id, Int64 room id, ByteArray the
// layer (RoomPermissions byte form).
class SetPersonalRoomPermissionsRequest : public Request
{
public:
    // The null request: user 0, room 0, every state Inherited.
    SetPersonalRoomPermissionsRequest();
    SetPersonalRoomPermissionsRequest(qint32 requestId, qint64 userId, qint64 roomId,
                                      const RoomPermissions &personalRoomPermissions);

    qint64 userId() const { return m_userId; }
    qint64 roomId() const { return m_roomId; }
    const RoomPermissions &personalRoomPermissions() const { return m_personalRoomPermissions; }

    // In sequence; states missing from the layer read as Inherited. A failed
    // read, or layer bytes that are no RoomPermissions (after the layer's own
    // log), log "Wrong args:" at critical level and give the null request: no
    // partial layer is accepted.
    static SetPersonalRoomPermissionsRequest fromArgs(const ArgList &args);
    // The layer with every key.
    ArgList toArgs() const override;
    // Without the request id; the room id before the user id.
    QString toString() const override;

private:
    qint64 m_userId;
    qint64 m_roomId;
    RoomPermissions m_personalRoomPermissions;
};

class SetPersonalRoomPermissionsResponse
    : public FieldlessResponse<SetPersonalRoomPermissionsResponse, NetworkMessageType::SetPersonalRoomPermissionsResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
