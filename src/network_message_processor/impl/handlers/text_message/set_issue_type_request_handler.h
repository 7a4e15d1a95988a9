/*
 * Declares the edit handler for a message's issue type, which overrides only applyChange. Because
 * keepsReadMarks is not overridden, this change also resets the read marks to the requester alone.
 */
#pragma once

#include "client_server_protocol/text_message/set_issue_type_request.h"
#include "network_message_processor/impl/handlers/text_message/text_message_edit_request_handler.h"

namespace network_message_processor_impl {

// Sets the issue type of a text message.
class SetIssueTypeRequestHandler
    : public TextMessageEditRequestHandler<client_server_protocol::SetIssueTypeRequest, client_server_protocol::SetIssueTypeResponse>
{
public:
    using TextMessageEditRequestHandler::TextMessageEditRequestHandler;

protected:
    void applyChange(TextMessage *textMessage, qint64 now) override;
};

} // namespace network_message_processor_impl
