/*
 * Lets a reader of a room react to its messages. The permission check looks up the message to
 * learn its room, and the reaction is stored in the message's properties under the requester's id.
 */
#include "network_message_processor/impl/handlers/text_message/set_text_message_user_reaction_request_handler.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/text_message_engine.h"
#include "network_message_processor/impl/watched_permission.h"
#include "permission_watchers/room_content/read_room_content_permission_watcher.h"
#include "persistent_data_entities/text_message/text_message.h"

namespace network_message_processor_impl {

Permission SetTextMessageUserReactionRequestHandler::checkPermission(const client_server_protocol::SetTextMessageUserReactionRequest &request,
                                                                     qint64 userId, Engine *engine)
{
    // The message is looked up here as well as in handle, because the room needed for the check is
    // known only from the stored record. An unknown id is refused with the engine's not-found
    // text.
    const TextMessage stored = engine->textMessageEngine()->findTextMessageByTextMessageId(request.textMessageId());
    if (stored.isNull())
        return Permission(false, EngineError::textMessageNotFound(request.textMessageId()));
    return watchedPermission<ReadRoomContentPermissionWatcher>(stored.roomId(), userId, engine);
}

void SetTextMessageUserReactionRequestHandler::applyChange(TextMessage *textMessage, qint64 now)
{
    Q_UNUSED(now);
    // Reactions are keyed by user, so this sets only the requester's entry to the requested text
    // and leaves other users' reactions as they are.
    textMessage->properties().textMessageUserReactions().setUserReaction(userId(), m_request.reactionUnicodeText());
}

} // namespace network_message_processor_impl
