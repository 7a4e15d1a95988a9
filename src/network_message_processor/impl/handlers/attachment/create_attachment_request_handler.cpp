#include "network_message_processor/impl/handlers/attachment/create_attachment_request_handler.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "client_server_protocol/attachment/create_attachment_response.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/attachment_target_text_message.h"
#include "network_message_processor/impl/watched_permission.h"
#include "permission_watchers/attachments/create_attachment_for_existing_text_message_permission_watcher.h"
#include "permission_watchers/attachments/create_attachment_with_new_text_message_permission_watcher.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/text_message/text_message.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

namespace network_message_processor_impl {

namespace {

// How long after its creation a message still counts as being sent together
// with the attachments that follow it.
constexpr qint64 kNewTextMessageWindowMillis = 15000;

} // namespace

Permission CreateAttachmentRequestHandler::checkPermission(const client_server_protocol::CreateAttachmentRequest &request,
                                                           qint64 userId, Engine *engine)
{
    // The message the handler attaches to, the requester's own for -1.
    const TextMessage target = attachmentTargetTextMessage(request, userId, engine);
    if (target.isNull())
        return Permission(false, EngineError::textMessageNotFound(request.textMessageId()));
    // The requester's own message that was just sent to carry files (no
    // text, or created moments ago) takes the files as part of sending it;
    // any other message is added to, which needs the right to change it.
    const bool isOwnNewMessage =
        target.userId() == userId
        && (target.text().isEmpty()
            || QDateTime::currentMSecsSinceEpoch() - target.createdUtcMillis() <= kNewTextMessageWindowMillis);
    if (isOwnNewMessage)
        return watchedPermission<CreateAttachmentWithNewTextMessagePermissionWatcher>(
            target.roomId(), target.isInDiscussion(), userId, engine);
    return watchedPermission<CreateAttachmentForExistingTextMessagePermissionWatcher>(target.textMessageId(), userId,
                                                                                     engine);
}

client_server_protocol::Response *CreateAttachmentRequestHandler::handle()
{
    Engine *engine = server()->engine();
    TextMessageEngine *textMessages = engine->textMessageEngine();
    TextMessage textMessage = attachmentTargetTextMessage(m_request, userId(), engine);
    if (textMessage.isNull()) {
        qCritical() << "Attempt to create attachments for non-existent TextMessage.";
        return new client_server_protocol::CreateAttachmentResponse(m_request.requestId(), Attachment());
    }
    const Attachment attachment = engine->attachmentEngine()->createNewAttachment(
        textMessage.textMessageId(), m_request.fileName(), m_request.fileSize());
    if (attachment.isNull()) {
        qCritical() << "Cannot create Attachment.";
        return new client_server_protocol::CreateAttachmentResponse(m_request.requestId(), Attachment());
    }
    textMessage.touch(userId());
    textMessages->updateTextMessage(textMessage);
    return new client_server_protocol::CreateAttachmentResponse(m_request.requestId(), attachment);
}

} // namespace network_message_processor_impl
