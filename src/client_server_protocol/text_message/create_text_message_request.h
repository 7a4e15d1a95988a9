#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/text_message/text_markup_type.h"
#include "persistent_data_entities/text_message/text_message_type.h"

#define CLIENT_SERVER_PROTOCOL_CREATE_TEXT_MESSAGE_REQUEST_FIELDS(F)      \
    F(roomId, Int64)                                                      \
    F(parentTextMessageId, Int64)                                         \
    F(textMessageType, Enum16<TextMessageType, TextMessageType::Regular>) \
    F(textMarkupType, Enum8<TextMarkupType, TextMarkupType::TextPlain>)   \
    F(text, String)                                                       \
    F(properties, BytesShownAsLength)

namespace client_server_protocol {

// Posts a text message into a room, top-level or into the discussion of a
// top-level message. Answered by CreateTextMessageResponse.
//
// Arguments: Int32 request id, Int64 room id, Int64 parent text message id
// (0 for a top-level message), Int16 text message type, Int8 markup type,
// String text, ByteArray properties (a TextMessageProperties blob, carried
// unparsed: the receiver parses it).
class CreateTextMessageRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(CreateTextMessageRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_CREATE_TEXT_MESSAGE_REQUEST_FIELDS)
};

} // namespace client_server_protocol
