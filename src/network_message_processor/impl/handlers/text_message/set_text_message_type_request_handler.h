#pragma once

#include "client_server_protocol/text_message/set_text_message_type_request.h"
#include "network_message_processor/impl/handlers/text_message/text_message_edit_request_handler.h"

namespace network_message_processor_impl {

// Changes the type of a text message. Turning it into an issue makes the
// requester its only assignee; into a meeting, a 30-minute meeting starting
// now; a regular message keeps its issue and meeting fields.
class SetTextMessageTypeRequestHandler
    : public TextMessageEditRequestHandler<client_server_protocol::SetTextMessageTypeRequest, client_server_protocol::SetTextMessageTypeResponse>
{
public:
    using TextMessageEditRequestHandler::TextMessageEditRequestHandler;

protected:
    void applyChange(TextMessage *textMessage, qint64 now) override;
};

} // namespace network_message_processor_impl
