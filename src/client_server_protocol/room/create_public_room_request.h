#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_CREATE_PUBLIC_ROOM_REQUEST_FIELDS(F) \
    F(roomName, String)

namespace client_server_protocol {

// Creates a public room under a name. Answered by CreatePublicRoomResponse.
//
// Arguments: Int32 request id, String room name.
class CreatePublicRoomRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(CreatePublicRoomRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_CREATE_PUBLIC_ROOM_REQUEST_FIELDS)
};

} // namespace client_server_protocol
