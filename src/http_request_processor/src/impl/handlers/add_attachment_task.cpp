/*
 * Runs one attachment upload in stages. start sends a CreateAttachmentRequest through the
 * protocol, and onResponseCreated takes the attachment that was created. completeAttachment
 * records the client's checksum and UploadFromClientToServerInProgress, copies the upload into
 * attachment storage and starts a SHA-1 hash of the stored copy. onFileHashCalculatorFinished
 * compares that hash and sets the final state. Each ending goes through finish, either directly or
 * through failUpload, which also deletes the stored file. m_attachmentId is set once the
 * attachment exists and ties the later stages together.
 */
#include "http_request_processor/src/impl/handlers/add_attachment_task.h"

#include "attachment_file_storage/src/attachment_file_storage.h"
#include "client_server_protocol/src/create_attachment_request.h"
#include "client_server_protocol/src/create_attachment_response.h"
#include "engine/src/attachment_engine.h"
#include "engine/src/engine.h"
#include "http_request_processor/src/impl/json_request_handler.h"
#include "kestro_server_core/src/kestro_server.h"
#include "network_message_processor/src/request_handler.h"
#include "persistent_data_entities/src/attachment/attachment.h"
#include "persistent_data_entities/src/attachment/attachment_state.h"
#include "qtaux/qtaux_core/src/file_hash_calculator/file_hash_calculator.h"
#include "storage/storage_impl/src/storage_exception.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QFile>

namespace http_request_processor_impl {

namespace add_attachment_task_util {

// Gives the storage failure for every StorageException and for a server lost during hashing.
JsonResponse storageFailure()
{
    return JsonResponse::internalServerError(RequestHandler::storageFailureText());
}

JsonResponse dataReadError()
{
    return JsonResponse::internalServerError(QStringLiteral("Attachment data read error"));
}

} // namespace add_attachment_task_util

// The server is captured from the handler once here; every later stage reads m_server and not the
// handler.
AddAttachmentTask::AddAttachmentTask(JsonRequestHandler *jsonRequestHandler, qint64 roomId, qint64 textMessageId,
                                     const SharedFile &file)
    : JsonRequestHandlerTask(jsonRequestHandler)
    , m_roomId(roomId)
    , m_textMessageId(textMessageId)
    , m_file(file)
    , m_server(jsonRequestHandler->server())
{
}

KestroServer *AddAttachmentTask::server() const
{
    return m_server;
}

JsonResponse AddAttachmentTask::start()
{
    // A task with no file or no server cannot send its request, so it schedules its own deletion
    // and answers 500 at once.
    if (!m_file.file() || !m_server) {
        deleteLater();
        return JsonResponse::internalServerError(QStringLiteral("Can't start CreateAttachmentRequest processing"));
    }
    // The size sent is taken from the uploaded file itself.
    const client_server_protocol::CreateAttachmentRequest request(0, m_roomId, m_textMessageId, m_file.fileName(),
                                                                  m_file.file()->size());
    if (!startRequest(request)) {
        deleteLater();
        return JsonResponse::internalServerError(QStringLiteral("Cannot start CreateAttachmentRequest processing"));
    }
    // An empty response is ok and means the request is under way; the real result arrives later
    // through finish.
    return JsonResponse();
}

void AddAttachmentTask::onResponseCreated(const client_server_protocol::Response &response)
{
    const auto *created = dynamic_cast<const client_server_protocol::CreateAttachmentResponse *>(&response);
    // A null attachment means the protocol handler created nothing: there is
    // nothing to complete, and id 0 must not be touched.
    if (!created || created->attachment().isNull()) {
        finish(JsonResponse::internalServerError(QStringLiteral("CreateAttachmentResponse is null")));
        return;
    }
    // completeAttachment returns ok both while the hash runs and after failUpload has already
    // finished the task. So only a non-ok result is finished here; finishing an ok one would end
    // the task before verification.
    const JsonResponse result = completeAttachment(created->attachment());
    if (!result.isOk()) {
        finish(result);
    }
}

JsonResponse AddAttachmentTask::completeAttachment(const Attachment &createdAttachment)
{
    m_attachmentId = createdAttachment.attachmentId();
    // The attachment is rewritten with the client's checksum, UploadFromClientToServerInProgress
    // and the current time as the last field. Every other field is kept from the created
    // attachment.
    const Attachment attachment(createdAttachment.attachmentId(), createdAttachment.textMessageId(),
                                createdAttachment.roomId(), AttachmentState::UploadFromClientToServerInProgress,
                                createdAttachment.fileName(), createdAttachment.fileSize(), m_file.fileChecksum(),
                                createdAttachment.properties(), createdAttachment.createdUtcMillis(),
                                QDateTime::currentMSecsSinceEpoch());
    Engine *engine = server()->engine();
    try {
        // A StorageException here answers the storage failure before any file is copied.
        engine->runOperation([&] { engine->attachmentEngine()->updateAttachment(attachment); });
    } catch (const StorageException &exception) {
        qCritical().noquote() << exception.toString();
        return add_attachment_task_util::storageFailure();
    }
    // When the copy fails, the task finishes inside failUpload, and the ok returned below only
    // stops onResponseCreated from finishing a second time.
    if (!saveFile()) {
        qCritical() << "Cannot store the uploaded file of attachmentId=" << m_attachmentId;
        failUpload(AttachmentState::UploadFromClientToServerFailed, add_attachment_task_util::dataReadError());
        return JsonResponse();
    }
    const QString path = AttachmentFileStorage::instance(server())->attachmentFilePath(m_attachmentId);
    // The stored copy is hashed, not the upload, so the check covers the bytes actually in
    // storage. The calculator is a child of the task.
    auto *calculator = new FileHashCalculator(QCryptographicHash::Sha1, path, 0, -1, this);
    connect(calculator, &FileHashCalculator::finished, this,
            [this, calculator] { onFileHashCalculatorFinished(calculator); });
    calculator->start();
    return JsonResponse();
}

bool AddAttachmentTask::saveFile()
{
    return AttachmentFileStorage::instance(server())->copyFileToAttachmentFile(m_attachmentId, m_file.file());
}

void AddAttachmentTask::onFileHashCalculatorFinished(FileHashCalculator *calculator)
{
    // The server may be gone by the time the hash arrives. The guarded pointer is then null, so no
    // storage or engine call is attempted.
    if (!m_server) {
        finish(add_attachment_task_util::storageFailure());
        return;
    }
    // A hash error counts as a failed copy: the file is removed, the state becomes
    // UploadFromClientToServerFailed and the answer is 500.
    if (calculator->error() != FileHashCalculatorError::NoError) {
        qCritical().noquote() << "Cannot hash the stored file of attachmentId=" << m_attachmentId << ":"
                              << calculator->error().name();
        failUpload(AttachmentState::UploadFromClientToServerFailed, add_attachment_task_util::dataReadError());
        return;
    }
    // The hash of the stored copy must equal the checksum the client declared; on a mismatch the
    // file is removed and the answer is 400.
    if (calculator->result() != m_file.fileChecksum()) {
        qWarning() << "Attachment checksum mismatch, attachmentId=" << m_attachmentId;
        failUpload(AttachmentState::ChecksumVerificationOnServerSideMismatch,
                   JsonResponse::badRequest(QStringLiteral("Attachment checksum mismatch")));
        return;
    }
    // Only a successful state change gives 200. If the state cannot be set, the verified file
    // stays in storage but the answer is 500.
    finish(setAttachmentState(AttachmentState::ReadyForDownloadFromServerToClient)
               ? JsonResponse()
               : add_attachment_task_util::storageFailure());
}

bool AddAttachmentTask::setAttachmentState(const AttachmentState &state)
{
    // Only StorageException is caught; any other exception passes to the caller.
    Engine *engine = server()->engine();
    try {
        engine->runOperation([&] { engine->attachmentEngine()->setAttachmentState(m_attachmentId, state); });
    } catch (const StorageException &exception) {
        qCritical().noquote() << exception.toString();
        return false;
    }
    return true;
}

void AddAttachmentTask::failUpload(const AttachmentState &state, const JsonResponse &result)
{
    // The file is deleted before the state is set. Even when setting the state fails, the stored
    // copy is gone and the answer becomes the storage failure instead of result.
    AttachmentFileStorage::instance(server())->deleteAttachmentFile(m_attachmentId);
    finish(setAttachmentState(state) ? result : add_attachment_task_util::storageFailure());
}

} // namespace http_request_processor_impl
