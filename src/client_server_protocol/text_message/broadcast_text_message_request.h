#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/core/fieldless_response.h"
#include "client_server_protocol/core/request.h"
#include "persistent_data_entities/broadcast/text_message_broadcast_recipients.h"
#include "persistent_data_entities/text_message/text_markup_type.h"
#include "persistent_data_entities/text_message/text_message_type.h"

#define CLIENT_SERVER_PROTOCOL_BROADCAST_TEXT_MESSAGE_REQUEST_FIELDS(F)   \
    F(recipients, Record<TextMessageBroadcastRecipients>)                 \
    F(textMessageType, Enum16<TextMessageType, TextMessageType::Regular>) \
    F(textMarkupType, Enum8<TextMarkupType, TextMarkupType::TextPlain>)   \
    F(text, String)                                                       \
    F(properties, BytesShownAsLength)

namespace client_server_protocol {

// Posts one text to many users or rooms at once. Answered by
// BroadcastTextMessageResponse.
//
// Arguments: Int32 request id, ByteArray recipients (TextMessageBroadcastRecipients
// bytes), Int16 text message type, Int8 markup type, String text, ByteArray
// properties (a TextMessageProperties blob, carried unparsed).
class BroadcastTextMessageRequest : public Request
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(BroadcastTextMessageRequest, Request,
                                          CLIENT_SERVER_PROTOCOL_BROADCAST_TEXT_MESSAGE_REQUEST_FIELDS)
};

class BroadcastTextMessageResponse
    : public FieldlessResponse<BroadcastTextMessageResponse, NetworkMessageType::BroadcastTextMessageResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
