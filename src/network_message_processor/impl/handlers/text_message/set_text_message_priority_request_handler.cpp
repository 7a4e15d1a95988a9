/*
 * Sets the message's priority from the request; the edit handler base then stamps the message and
 * stores it through the engine.
 */
#include "network_message_processor/impl/handlers/text_message/set_text_message_priority_request_handler.h"

namespace network_message_processor_impl {

void SetTextMessagePriorityRequestHandler::applyChange(TextMessage *textMessage, qint64 now)
{
    Q_UNUSED(now);
    textMessage->properties().setPriority(m_request.textMessagePriority());
}

} // namespace network_message_processor_impl
