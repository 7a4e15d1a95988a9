/*
 * Decides whether a user may post a text message and, if so, posts it through the text message
 * engine and answers with the new id. checkPermission is static and takes the request, user id and
 * engine, so no handler instance is needed to decide it. An empty text needs the attachment
 * permission for new messages as well as the text message permission, and both get the same room
 * and discussion flag. handle reads the properties blob first, then watches for engine refusals
 * around the create call, so a refusal turns into an error response instead of an id.
 */
#include "network_message_processor/impl/handlers/text_message/create_text_message_request_handler.h"

#include "engine/engine.h"
#include "engine/engine_refusal_watch.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/handlers/text_message/malformed_text_message_properties.h"
#include "network_message_processor/impl/watched_permission.h"
#include "permission_watchers/attachments/create_attachment_with_new_text_message_permission_watcher.h"
#include "permission_watchers/room_content/create_text_message_permission_watcher.h"
#include "persistent_data_entities/text_message/text_message_properties.h"

namespace network_message_processor_impl {

Permission CreateTextMessageRequestHandler::checkPermission(const client_server_protocol::CreateTextMessageRequest &request,
                                                            qint64 userId, Engine *engine)
{
    // A positive parent id places the message in a discussion; zero or a negative id makes it a
    // top-level message.
    const bool isInDiscussion = request.parentTextMessageId() > 0;
    if (request.text().isEmpty()) {
        // Checked first, so an empty-text message whose files are not allowed is refused with the
        // attachment permission's reason rather than the writing one.
        const Permission files = watchedPermission<CreateAttachmentWithNewTextMessagePermissionWatcher>(
            request.roomId(), isInDiscussion, userId, engine);
        if (!files.isGranted())
            return files;
    }
    // Reached when there is text, or when there is none and files are allowed; this verdict is
    // then the whole answer.
    return CreateTextMessagePermissionWatcher::decide(request.roomId(), isInDiscussion, request.textMessageType(),
                                                      userId, engine);
}

client_server_protocol::Response *CreateTextMessageRequestHandler::handle()
{
    // No properties at all (as web clients send) means the defaults; any other
    // blob must be read whole, or the message is refused.
    TextMessageProperties properties;
    if (!m_request.properties().isEmpty()
        && !TextMessageProperties::fromReceivedByteArray(m_request.properties(), &properties)) {
        return new client_server_protocol::CreateTextMessageResponse(
            m_request.requestId(), client_server_protocol::ResponseError(malformedTextMessagePropertiesText()));
    }
    // A refused message (its parent gone, itself a comment, or in another
    // room) is neither stored nor announced, though it used up its id.
    const EngineRefusalWatch refusals;
    // The refusal watch must exist before this call so that refusals raised inside it are caught;
    // the returned id is answered only if none was raised.
    const qint64 textMessageId = server()->engine()->textMessageEngine()->createNewTextMessage(
        userId(), m_request.roomId(), m_request.parentTextMessageId(), m_request.textMessageType(),
        m_request.textMarkupType(), m_request.text(), properties);
    if (refusals.isRefused()) {
        return new client_server_protocol::CreateTextMessageResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new client_server_protocol::CreateTextMessageResponse(m_request.requestId(), textMessageId);
}

} // namespace network_message_processor_impl
