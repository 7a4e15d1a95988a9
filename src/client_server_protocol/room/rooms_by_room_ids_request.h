#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/entity_ids/flat_set.h"

#define CLIENT_SERVER_PROTOCOL_ROOMS_BY_ROOM_IDS_REQUEST_FIELDS(F) \
    F(roomIds, IdSet)

namespace client_server_protocol {

// Asks for rooms by id. Answered by RoomsByRoomIdsResponse.
//
// Arguments: Int32 request id, Int64List room ids (written ascending).
class RoomsByRoomIdsRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(RoomsByRoomIdsRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_ROOMS_BY_ROOM_IDS_REQUEST_FIELDS)
};

} // namespace client_server_protocol
