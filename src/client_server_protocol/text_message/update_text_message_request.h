#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/request.h"
#include "client_server_protocol/impl/message_fields.h"
#include "persistent_data_entities/text_message/text_markup_type.h"
#include "persistent_data_entities/text_message/text_message_type.h"

#define CLIENT_SERVER_PROTOCOL_UPDATE_TEXT_MESSAGE_REQUEST_FIELDS(F)      \
    F(textMessageId, Int64)                                               \
    F(textMessageType, Enum16<TextMessageType, TextMessageType::Regular>) \
    F(textMarkupType, Enum8<TextMarkupType, TextMarkupType::TextPlain>)   \
    F(text, String)                                                       \
    F(properties, BytesShownAsSize)

namespace client_server_protocol {

// Replaces the type, markup, text and properties of an existing text message.
// Answered by UpdateTextMessageResponse.
//
// Arguments: Int32 request id, Int64 text message id, Int16 text message type,
// Int8 markup type, String text, ByteArray properties (a TextMessageProperties
// blob, carried unparsed).
class UpdateTextMessageRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(UpdateTextMessageRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_UPDATE_TEXT_MESSAGE_REQUEST_FIELDS)
};

} // namespace client_server_protocol
