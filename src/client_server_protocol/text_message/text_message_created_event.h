#pragma once

#include "client_server_protocol/text_message/text_message_event.h"

namespace client_server_protocol {

// A text message was created; carries the message as stored.
class TextMessageCreatedEvent
    : public TextMessageEvent<TextMessageCreatedEvent, NetworkMessageType::TextMessageCreatedEvent>
{
public:
    using TextMessageEvent::TextMessageEvent;
};

} // namespace client_server_protocol
