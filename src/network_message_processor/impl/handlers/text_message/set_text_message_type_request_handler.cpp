/*
 * Changes a message's type and fills in the fields that a new issue or meeting needs.
 */
#include "network_message_processor/impl/handlers/text_message/set_text_message_type_request_handler.h"

namespace network_message_processor_impl {

namespace {

// A meeting made from a message lasts half an hour.
constexpr qint64 kSetTextMessageTypeMeetingDurationMillis = 30 * 60 * 1000;

} // namespace

void SetTextMessageTypeRequestHandler::applyChange(TextMessage *textMessage, qint64 now)
{
    const TextMessageType type = m_request.textMessageType();
    textMessage->setTextMessageType(type);
    // Only issue and meeting get fields set; any other type changes only the type and keeps the
    // old properties.
    if (type == TextMessageType::Issue) {
        FlatSet<qint64> assignees;
        assignees.insert(userId());
        textMessage->properties().setIssueAssignees(assignees);
    } else if (type == TextMessageType::Meeting) {
        // now is the same time the base stamps as last-modified, so the meeting starts at the
        // moment of the change and lasts 1,800,000 ms.
        textMessage->properties().setDateTimeDuration(DateTimeDuration(now, kSetTextMessageTypeMeetingDurationMillis));
    }
}

} // namespace network_message_processor_impl
