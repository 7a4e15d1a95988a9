#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_LATEST_TEXT_MESSAGES_IN_ROOM_REQUEST_FIELDS(F) \
    F(roomId, Int64)                                                          \
    F(greaterThanTextMessageId, Int64)                                        \
    F(maxTextMessagesLimit, Int32)

namespace client_server_protocol {

// Asks for the latest text messages of a room, comments included, with ids
// above a given id: the highest ids, at most a limit of them. Answered by
// LatestTextMessagesInRoomResponse.
//
// Arguments: Int32 request id, Int64 room id, Int64 id the messages lie above,
// Int32 most messages wanted.
class LatestTextMessagesInRoomRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(LatestTextMessagesInRoomRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_LATEST_TEXT_MESSAGES_IN_ROOM_REQUEST_FIELDS)
};

} // namespace client_server_protocol
