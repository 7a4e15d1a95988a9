/*
 * Replaces the message's issue assignees with the requested user ids; the edit handler base does
 * the lookup, stamping and storing.
 */
#include "network_message_processor/impl/handlers/text_message/set_issue_assignees_request_handler.h"

namespace network_message_processor_impl {

void SetIssueAssigneesRequestHandler::applyChange(TextMessage *textMessage, qint64 now)
{
    Q_UNUSED(now);
    textMessage->properties().setIssueAssignees(m_request.issueAssigneesUserIds());
}

} // namespace network_message_processor_impl
