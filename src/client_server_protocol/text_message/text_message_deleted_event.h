#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_TEXT_MESSAGE_DELETED_EVENT_FIELDS(F) \
    F(textMessageId, Int64)

namespace client_server_protocol {

// A text message was deleted.
//
// Argument: Int64 text message id.
class TextMessageDeletedEvent : public NetworkMessage
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(TextMessageDeletedEvent, Event,
                                          CLIENT_SERVER_PROTOCOL_TEXT_MESSAGE_DELETED_EVENT_FIELDS)
};

} // namespace client_server_protocol
