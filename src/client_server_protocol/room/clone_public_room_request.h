#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_CLONE_PUBLIC_ROOM_REQUEST_FIELDS(F) \
    F(roomIdToBeCloned, Int64)                                     \
    F(clonedRoomName, String)

namespace client_server_protocol {

// Makes a new public room as a copy of another under a new name; the server
// decides what is copied. Answered by ClonePublicRoomResponse.
//
// Arguments: Int32 request id, Int64 id of the room to clone, String name of
// the new room.
class ClonePublicRoomRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(ClonePublicRoomRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_CLONE_PUBLIC_ROOM_REQUEST_FIELDS)
};

} // namespace client_server_protocol
