/*
 * Declares the edit handler that puts in a new set of issue assignees. It supplies only
 * applyChange; the lookup, read-mark reset and store come from the base.
 */
#pragma once

#include "client_server_protocol/text_message/set_issue_assignees_request.h"
#include "network_message_processor/impl/handlers/text_message/text_message_edit_request_handler.h"

namespace network_message_processor_impl {

// Replaces the issue's assignees by the requested ones.
class SetIssueAssigneesRequestHandler
    : public TextMessageEditRequestHandler<client_server_protocol::SetIssueAssigneesRequest, client_server_protocol::SetIssueAssigneesResponse>
{
public:
    using TextMessageEditRequestHandler::TextMessageEditRequestHandler;

protected:
    // now is not used, because a change of assignees carries no time.
    void applyChange(TextMessage *textMessage, qint64 now) override;
};

} // namespace network_message_processor_impl
