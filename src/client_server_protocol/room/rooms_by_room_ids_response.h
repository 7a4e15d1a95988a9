#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"

namespace client_server_protocol {

// Answers RoomsByRoomIdsRequest: the named rooms in which the sender has a
// membership, and every membership of those rooms. Carries no error on the
// wire: a response read from bytes has NoError.
//
// Arguments: Int32 request id, ByteArray rooms (ascending id), ByteArray
// memberships (ascending user id, then room id).
class RoomsByRoomIdsResponse : public Response
{
public:
    // The null response: no rooms, no memberships.
    RoomsByRoomIdsResponse();
    RoomsByRoomIdsResponse(qint32 requestId, const RoomSet &rooms, const UserToRoomRelationSet &userToRoomRelations);

    const RoomSet &rooms() const { return m_rooms; }
    const UserToRoomRelationSet &userToRoomRelations() const { return m_userToRoomRelations; }

    // By index. Bytes that do not decode as rooms or memberships, like a
    // missing or mistyped argument, log "Wrong args:" at critical level and
    // give the null response. Of several memberships of one user in one room
    // the first is kept. Further arguments are ignored.
    static RoomsByRoomIdsResponse fromArgs(const ArgList &args);
    ArgList toArgs() const override;
    QString toString() const override;

private:
    RoomSet m_rooms;
    UserToRoomRelationSet m_userToRoomRelations;
};

} // namespace client_server_protocol
