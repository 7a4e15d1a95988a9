/*
 * Lets a client move an attachment between states while keeping for the server the states of its
 * checksum verification and the final ready state. The request is checked in order: the attachment
 * must exist, must not already be ready for download, and must not ask for a state kept for the
 * server. Only then is a copy with the new state written through the attachment engine, and any
 * refusal is passed back as the error text.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/handlers/attachment/attachment_record_copy.h"

namespace network_message_processor_impl {

namespace {

// The states of the server's own checksum verification: only the server
// moves an attachment into them.
bool updateAttachmentStateIsServerState(AttachmentState state)
{
    switch (state.value()) {
    case AttachmentState::ChecksumVerificationOnServerSideInProgress:
    case AttachmentState::ChecksumVerificationOnServerSideMismatch:
    case AttachmentState::ChecksumVerificationOnServerSideFailed:
    // The final state is on the list too, so a client cannot declare its own upload finished and
    // downloadable.
    case AttachmentState::ReadyForDownloadFromServerToClient:
        return true;
    default:
        return false;
    }
}

} // namespace

// Sets a state the client owns; the server's own verification states and a
// finished attachment are refused.
client_server_protocol::Response *UpdateAttachmentStateRequestHandler::handle()
{
    using client_server_protocol::ResponseError;
    using client_server_protocol::UpdateAttachmentStateResponse;
    AttachmentEngine *attachments = server()->engine()->attachmentEngine();
    const Attachment attachment = attachments->findAttachmentByAttachmentId(m_request.attachmentId());
    if (attachment.isNull()) {
        return new UpdateAttachmentStateResponse(m_request.requestId(),
                                                 ResponseError(QStringLiteral("Attachment not found by attachmentId.")));
    }
    // Once an attachment is ready, clients cannot change its state at all, even to a state they
    // may otherwise set.
    if (attachment.attachmentState() == AttachmentState::ReadyForDownloadFromServerToClient) {
        return new UpdateAttachmentStateResponse(
            m_request.requestId(), ResponseError(QStringLiteral("AttachmentState is in it's final state.")));
    }
    // A request for ChecksumVerificationOnServerSideMismatch, for example, is refused with that
    // state's name appended to the message.
    if (updateAttachmentStateIsServerState(m_request.attachmentState())) {
        return new UpdateAttachmentStateResponse(
            m_request.requestId(),
            ResponseError(QStringLiteral("AttachmentState can be set only by the server: ")
                          + m_request.attachmentState().name()));
    }
    const EngineRefusalWatch refusals;
    attachments->updateAttachment(AttachmentRecordCopy(attachment).setState(m_request.attachmentState()).record());
    if (refusals.isRefused()) {
        return new client_server_protocol::UpdateAttachmentStateResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new UpdateAttachmentStateResponse(m_request.requestId(), ResponseError());
}

} // namespace network_message_processor_impl
