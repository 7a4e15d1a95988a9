/*
 * Declares DeleteRoomRequest, whose single room id field is generated from a field list macro that
 * the .cpp reuses for its definitions, together with DeleteRoomResponse, which carries no fields.
 */
#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"

// Each entry gives a name and a wire type, and the order of entries sets the order of the
// arguments after the request id.
#define CLIENT_SERVER_PROTOCOL_DELETE_ROOM_REQUEST_FIELDS(F) \
    F(roomId, Int64)

namespace client_server_protocol {

// Deletes a room. Answered by DeleteRoomResponse.
//
// Arguments: Int32 request id, Int64 room id.
class DeleteRoomRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(DeleteRoomRequest, RequestWithoutIdInText,
                                          CLIENT_SERVER_PROTOCOL_DELETE_ROOM_REQUEST_FIELDS)
};

// Takes FieldlessResponse's constructors unchanged through the using declaration.
class DeleteRoomResponse : public FieldlessResponse<DeleteRoomResponse, NetworkMessageType::DeleteRoomResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
