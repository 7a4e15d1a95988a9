#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_CREATE_PRIVATE_ROOM_REQUEST_FIELDS(F) \
    F(userId, Int64)

namespace client_server_protocol {

// Asks for the private room of the sender and another user, which the server
// creates when the two have none yet. Answered by CreatePrivateRoomResponse.
//
// Arguments: Int32 request id, Int64 the other user's id.
class CreatePrivateRoomRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(CreatePrivateRoomRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_CREATE_PRIVATE_ROOM_REQUEST_FIELDS)
};

} // namespace client_server_protocol
