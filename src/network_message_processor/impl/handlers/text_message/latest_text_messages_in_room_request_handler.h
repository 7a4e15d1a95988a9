#pragma once

#include "client_server_protocol/text_message/latest_text_messages_in_room_request.h"
#include "network_message_processor/impl/handlers/text_message/text_message_window_request_handler.h"

namespace network_message_processor_impl {

// Answers the newest text messages of a room above an id, top-level and
// discussion messages alike, with their attachments.
class LatestTextMessagesInRoomRequestHandler
    : public TextMessageWindowRequestHandler<client_server_protocol::LatestTextMessagesInRoomRequest>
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
