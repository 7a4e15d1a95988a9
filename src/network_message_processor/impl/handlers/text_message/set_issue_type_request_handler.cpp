/*
 * Sets the issue type from the request; nothing else of the message changes here, and the current
 * time is not used.
 */
#include "network_message_processor/impl/handlers/text_message/set_issue_type_request_handler.h"

namespace network_message_processor_impl {

void SetIssueTypeRequestHandler::applyChange(TextMessage *textMessage, qint64 now)
{
    Q_UNUSED(now);
    textMessage->properties().setIssueType(m_request.issueType());
}

} // namespace network_message_processor_impl
