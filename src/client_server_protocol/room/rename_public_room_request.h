#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"

#define CLIENT_SERVER_PROTOCOL_RENAME_PUBLIC_ROOM_REQUEST_FIELDS(F) \
    F(roomId, Int64)                                                \
    F(roomName, String)

namespace client_server_protocol {

// Gives a public room a new name. Answered by RenamePublicRoomResponse.
//
// Arguments: Int32 request id, Int64 room id, String new room name.
class RenamePublicRoomRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(RenamePublicRoomRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_RENAME_PUBLIC_ROOM_REQUEST_FIELDS)
};

class RenamePublicRoomResponse
    : public FieldlessResponse<RenamePublicRoomResponse, NetworkMessageType::RenamePublicRoomResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
