#pragma once

#include "client_server_protocol/text_message/text_messages_in_room_request.h"
#include "network_message_processor/impl/handlers/text_message/text_message_window_request_handler.h"

namespace network_message_processor_impl {

// Answers a page of a room's main thread or of one discussion, next to or
// before a boundary id, with the messages' attachments and comment counts.
class TextMessagesInRoomRequestHandler
    : public TextMessageWindowRequestHandler<client_server_protocol::TextMessagesInRoomRequest>
{
public:
    using TextMessageWindowRequestHandler::TextMessageWindowRequestHandler;

protected:
    TextMessageSet readTextMessages(const TextMessageWindowReader &reader,
                                    TextMessageWindowBudget budget) const override;
    TextMessageWindow completeWindow(const TextMessageSet &textMessages) override;
    TextMessageWindow window() override;
    client_server_protocol::Response *createResponse(const TextMessageWindow &window, qsizetype count) const override;
};

} // namespace network_message_processor_impl
