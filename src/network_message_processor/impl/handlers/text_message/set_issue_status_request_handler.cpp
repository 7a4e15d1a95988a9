/*
 * Sets the issue status from the request on the found message, leaving its lookup, stamping and
 * storing to the edit handler base.
 */
#include "network_message_processor/impl/handlers/text_message/set_issue_status_request_handler.h"

namespace network_message_processor_impl {

void SetIssueStatusRequestHandler::applyChange(TextMessage *textMessage, qint64 now)
{
    Q_UNUSED(now);
    textMessage->properties().setIssueStatus(m_request.issueStatus());
}

} // namespace network_message_processor_impl
