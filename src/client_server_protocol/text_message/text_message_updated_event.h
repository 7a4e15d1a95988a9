#pragma once

#include "client_server_protocol/text_message/text_message_event.h"

namespace client_server_protocol {

// A text message was updated; carries the message as stored.
class TextMessageUpdatedEvent
    : public TextMessageEvent<TextMessageUpdatedEvent, NetworkMessageType::TextMessageUpdatedEvent>
{
public:
    using TextMessageEvent::TextMessageEvent;
};

} // namespace client_server_protocol
