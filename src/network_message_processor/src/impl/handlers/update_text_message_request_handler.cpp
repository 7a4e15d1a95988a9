/*
 * Supplies the two class-specific steps of a text message edit. applyChange writes the request's
 * type, markup, text and a chosen set of properties onto a stored message, stamped with the time
 * it is given. createSuccessResponse answers with the request id and the edited message's id.
 */
#include "network_message_processor/src/impl/handlers/update_text_message_request_handler.h"

namespace network_message_processor_impl {

// Overwrites rather than merges. Type, markup and text come straight from the request. Of the
// request's properties only priority, issue type, status and assignees, date-time duration and
// replied-to id are copied, so every other stored property keeps its old value.
void UpdateTextMessageRequestHandler::applyChange(TextMessage *textMessage, qint64 now)
{
    textMessage->setTextMessageType(m_request.textMessageType());
    textMessage->setTextMarkupType(m_request.textMarkupType());
    textMessage->setText(m_request.text());
    const TextMessageProperties given = TextMessageProperties::fromByteArray(m_request.properties());
    // A non-const reference, so the setters below change the message's own properties in place
    // rather than a copy.
    TextMessageProperties &stored = textMessage->properties();
    // The edit time is the caller's now, not anything the client sent.
    stored.setLastEditedUtcMillis(now);
    stored.setPriority(given.priority());
    stored.setIssueType(given.issueType());
    stored.setIssueStatus(given.issueStatus());
    stored.setIssueAssignees(given.issueAssignees());
    stored.setDateTimeDuration(given.dateTimeDuration());
    stored.setRepliedToTextMessageId(given.repliedToTextMessageId());
}

client_server_protocol::Response *UpdateTextMessageRequestHandler::createSuccessResponse(
    const TextMessage &textMessage) const
{
    return new client_server_protocol::UpdateTextMessageResponse(m_request.requestId(), textMessage.textMessageId());
}

} // namespace network_message_processor_impl
