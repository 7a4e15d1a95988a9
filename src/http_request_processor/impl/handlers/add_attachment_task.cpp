/*
 * Creates an attachment for an uploaded file in two stages. start() sends a
 * CreateAttachmentRequest and returns an empty JsonResponse once it is under way. Later,
 * onResponseCreated receives the created record and hands the outcome to finish.
 * completeAttachment stores the record with the upload checksum and an in-progress state, puts the
 * uploaded data at the attachment's file path, emits attachmentFileStored and then marks the
 * attachment ready for download. If starting fails, the task deletes itself and returns the error
 * at once.
 */
#include "http_request_processor/impl/handlers/add_attachment_task.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "client_server_protocol/attachment/create_attachment_request.h"
#include "client_server_protocol/attachment/create_attachment_response.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "http_request_processor/impl/json_request_handler.h"
#include "http_request_processor/impl/response_error_reply.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/request_handler.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_state.h"
#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QFile>

namespace http_request_processor_impl {

AddAttachmentTask::AddAttachmentTask(JsonRequestHandler *jsonRequestHandler, qint64 roomId, qint64 textMessageId,
                                     const SharedFile &file)
    : JsonRequestHandlerTask(jsonRequestHandler)
    , m_roomId(roomId)
    , m_textMessageId(textMessageId)
    , m_file(file)
{
}

JsonResponse AddAttachmentTask::start()
{
    // Without a file or a server nothing is sent, so no response will come to finish the task, and
    // it deletes itself here.
    if (!m_file.file() || !m_jsonRequestHandler->server()) {
        deleteLater();
        return JsonResponse::internalServerError(QStringLiteral("Can't start CreateAttachmentRequest processing"));
    }
    // The request carries the upload's file name and its size in bytes, read from the opened file.
    const client_server_protocol::CreateAttachmentRequest request(0, m_roomId, m_textMessageId, m_file.fileName(),
                                                                  m_file.file()->size());
    if (!startRequest(request)) {
        deleteLater();
        return JsonResponse::internalServerError(QStringLiteral("Cannot start CreateAttachmentRequest processing"));
    }
    return JsonResponse();
}

void AddAttachmentTask::onResponseCreated(const client_server_protocol::Response &response)
{
    // A response of another type leaves created null and ends below as an internal error. A
    // protocol error code is checked first and turned into its own error reply.
    const auto *created = dynamic_cast<const client_server_protocol::CreateAttachmentResponse *>(&response);
    if (created && created->error().errorCode() != client_server_protocol::ResponseErrorCode::NoError) {
        finish(responseErrorReply(created->error()));
        return;
    }
    // A null attachment means the protocol handler created nothing: there is
    // nothing to complete, and id 0 must not be touched.
    if (!created || created->attachment().isNull()) {
        finish(JsonResponse::internalServerError(QStringLiteral("CreateAttachmentResponse is null")));
        return;
    }
    finish(completeAttachment(created->attachment()));
}

JsonResponse AddAttachmentTask::completeAttachment(const Attachment &createdAttachment)
{
    const qint64 attachmentId = createdAttachment.attachmentId();
    // The record keeps the created ids, name, size, properties and creation time. It replaces the
    // state with the in-progress upload state, adds the uploaded file's checksum and takes the
    // current time in milliseconds as its last field.
    const Attachment attachment(attachmentId, createdAttachment.textMessageId(), createdAttachment.roomId(),
                                AttachmentState::UploadFromClientToServerInProgress, createdAttachment.fileName(),
                                createdAttachment.fileSize(), m_file.fileChecksum(), createdAttachment.properties(),
                                createdAttachment.createdUtcMillis(), QDateTime::currentMSecsSinceEpoch());
    KestroServer *kestroServer = m_jsonRequestHandler->server();
    Engine *engine = kestroServer->engine();
    try {
        // This update runs before the copy, so the attachment is in the upload state while its
        // file is written. Only after a successful copy does the second operation switch it to
        // ReadyForDownloadFromServerToClient.
        engine->runOperation([&] { engine->attachmentEngine()->updateAttachment(attachment); });
        // The id is new, so a file at its path is left from writes that were
        // rolled back or lost (their ids are handed out again): not ours to keep.
        AttachmentFileStorage *fileStorage = AttachmentFileStorage::instance(kestroServer);
        // A failed delete is only logged; the copy that follows decides success.
        if (!fileStorage->deleteAttachmentFile(attachmentId))
            qWarning() << "Cannot remove a file left at the path of attachmentId=" << attachmentId;
        if (!fileStorage->copyFileToAttachmentFile(attachmentId, m_file.file())) {
            qCritical() << "Cannot store the uploaded file of attachmentId=" << attachmentId;
            // After a failed copy the attachment keeps its in-progress state and no signal is
            // emitted.
            return JsonResponse::internalServerError(QStringLiteral("Attachment data read error"));
        }
        // Emitted before the state change, so listeners learn of the stored file even if that last
        // operation throws.
        emit attachmentFileStored(attachmentId);
        engine->runOperation([&] {
            engine->attachmentEngine()->setAttachmentState(attachmentId,
                                                           AttachmentState::ReadyForDownloadFromServerToClient);
        });
    } catch (const StorageException &exception) {
        // A StorageException from either engine operation ends the task with the generic storage
        // failure text. The exception's details go only to the log.
        qCritical().noquote() << "Cannot complete the attachment of a share:" << exception.toString();
        return JsonResponse::internalServerError(RequestHandler::storageFailureText());
    }
    return JsonResponse();
}

} // namespace http_request_processor_impl
