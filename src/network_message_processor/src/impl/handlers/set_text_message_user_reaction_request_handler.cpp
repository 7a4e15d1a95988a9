/*
 * Supplies the change step for a reaction request: it sets the requester's reaction text on the
 * given message.
 */
#include "network_message_processor/src/impl/handlers/set_text_message_user_reaction_request_handler.h"

namespace network_message_processor_impl {

void SetTextMessageUserReactionRequestHandler::applyChange(TextMessage *textMessage, qint64 now)
{
    // A reaction has no use for the time.
    Q_UNUSED(now);
    textMessage->properties().textMessageUserReactions().setUserReaction(userId(), m_request.reactionUnicodeText());
}

} // namespace network_message_processor_impl
