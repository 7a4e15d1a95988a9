/*
 * Declares the priority edit handler. Like the other edits, it overrides only applyChange, so the
 * change resets the read marks to the requester alone.
 */
#pragma once

#include "client_server_protocol/text_message/set_text_message_priority_request.h"
#include "network_message_processor/impl/handlers/text_message/text_message_edit_request_handler.h"

namespace network_message_processor_impl {

// Sets the priority of a text message.
class SetTextMessagePriorityRequestHandler
    : public TextMessageEditRequestHandler<client_server_protocol::SetTextMessagePriorityRequest, client_server_protocol::SetTextMessagePriorityResponse>
{
public:
    using TextMessageEditRequestHandler::TextMessageEditRequestHandler;

protected:
    // now is ignored by this override.
    void applyChange(TextMessage *textMessage, qint64 now) override;
};

} // namespace network_message_processor_impl
