/*
 * Serves a share request in stages that call one another: process reads the room ids and parses
 * the multipart body, verifyFiles and onFileHashed check the files one at a time against their
 * declared SHA-1, and shareToAllRooms then makes every room's message inside a single engine
 * operation. Each stage that fails replies through finish and stops the chain, and every path
 * through the stages ends in one call of finish. The stages share three members: the room ids, the
 * parsed body, and the ids of attachment files stored so far. The tasks' signals fill that last
 * list, and it is only read when the share is rolled back.
 */
#include "http_request_processor/impl/handlers/share_files_json_request_handler.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "http_request_processor/impl/handlers/create_text_message_task.h"
#include "http_request_processor/impl/json_request_handler_task.h"
#include "network_message_processor/request_handler.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "qtaux/qtaux_core/file_hash_calculator/file_hash_calculator.h"
#include "storage/storage_interface/storage_exception.h"
#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/http_request_context.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>

#include <optional>

namespace http_request_processor_impl {

namespace {

// Leaves the share's engine operation so that the engine rolls back every
// write of it; caught right around that operation.
struct ShareFilesRollback
{
};

} // namespace

void ShareFilesJsonRequestHandler::process()
{
    // A default JsonResponse counts as the success reply, so outcome stays ok unless a step below
    // sets an error.
    JsonResponse outcome;
    HttpRequestContext *context = m_httpRequestContext;
    if (context) {
        m_roomIds = roomIds(*context->request());
    }
    // Without a room id the request is refused before any part of the body is read.
    if (m_roomIds.isEmpty()) {
        outcome = JsonResponse::badRequest(QStringLiteral("Room ID required"));
    } else {
        m_requestBody = ShareFilesRequestBody::fromHttpRequest(*context->request(), &outcome);
    }
    if (!outcome.isOk()) {
        finish(outcome);
        return;
    }
    // Starts the checks at the first file; a body with no files goes straight to sharing.
    verifyFiles(0);
}

QList<qint64> ShareFilesJsonRequestHandler::roomIds(const HttpRequest &request)
{
    // The name is chosen once for the whole query: when any "roomId" item is present, every "rid"
    // item is ignored. For example, ?rid=1&roomId=2&roomId=x gives [2].
    const QString name = request.hasQueryItem(QStringLiteral("roomId")) ? QStringLiteral("roomId")
                                                                         : QStringLiteral("rid");
    QList<qint64> ids;
    for (const HttpQueryItem &item : request.queryItems()) {
        if (item.name() != name) {
            continue;
        }
        bool ok = false;
        // toLongLong fails on text that is not a number and on values outside 64 bits, and such
        // items are dropped.
        const qint64 id = item.value().toLongLong(&ok);
        if (ok) {
            ids.append(id);
        }
    }
    return ids;
}

// Each call hashes one file asynchronously, and onFileHashed calls back with the next index. Files
// are therefore checked in body order, and sharing starts only after the last one passes.
void ShareFilesJsonRequestHandler::verifyFiles(qsizetype fileIndex)
{
    const QList<SharedFile> &files = m_requestBody.files();
    // Past the last file, or with no files at all, every checksum has matched.
    if (fileIndex >= files.size()) {
        shareToAllRooms();
        return;
    }
    const SharedFile &file = files.at(fileIndex);
    // A null SharedFile, made from a part whose file could not be used, has no file and ends the
    // request with 500.
    if (!file.file()) {
        finish(JsonResponse::internalServerError(QStringLiteral("Can't start CreateAttachmentRequest processing")));
        return;
    }
    // The calculator is a child of the handler and reads the file again by its name.
    auto *calculator = new FileHashCalculator(QCryptographicHash::Sha1, file.file()->fileName(), 0, -1, this);
    // fileIndex is captured by value so that each finished signal knows which file it hashed.
    connect(calculator, &FileHashCalculator::finished, this,
            [this, calculator, fileIndex] { onFileHashed(calculator, fileIndex); });
    calculator->start();
}

void ShareFilesJsonRequestHandler::onFileHashed(FileHashCalculator *calculator, qsizetype fileIndex)
{
    // deleteLater rather than delete: the calculator is the sender of the running signal, and its
    // error and result are still read below.
    calculator->deleteLater();
    const SharedFile &file = m_requestBody.files().at(fileIndex);
    if (calculator->error() != FileHashCalculatorError::NoError) {
        qCritical().noquote() << "Cannot hash an uploaded file of a share:" << calculator->error().name();
        finish(JsonResponse::internalServerError(QStringLiteral("Attachment data read error")));
        return;
    }
    // The result is compared as raw bytes with the checksum decoded from the part's Content-SHA1
    // header. One mismatch refuses the whole share with 400.
    if (calculator->result() != file.fileChecksum()) {
        qWarning() << "Attachment checksum mismatch, nothing of the share is made; file index" << fileIndex;
        finish(JsonResponse::badRequest(QStringLiteral("Attachment checksum mismatch")));
        return;
    }
    // This file passed; continue with the next one.
    verifyFiles(fileIndex + 1);
}

void ShareFilesJsonRequestHandler::shareToAllRooms()
{
    // A client that has gone has no answer coming: nothing is made for it.
    Engine *kestroEngine = engine();
    if (!m_httpRequestContext || !kestroEngine) {
        finish(JsonResponse::internalServerError(QString()));
        return;
    }
    // The lambda captures outcome by reference, so the failing room's reply survives the throw and
    // becomes the answer.
    JsonResponse outcome;
    try {
        kestroEngine->runOperation([&] {
            // Rooms are served in query order, repeats included. For example, rooms [4, 4] get two
            // messages, each with its own attachments.
            for (const qint64 roomId : std::as_const(m_roomIds)) {
                outcome = shareToRoom(roomId);
                if (!outcome.isOk()) {
                    // The throw leaves the operation so that the writes for every earlier room are
                    // rolled back as well.
                    throw ShareFilesRollback();
                }
            }
        });
    } catch (const ShareFilesRollback &) {
        qWarning().noquote() << "A share is rolled back:" << outcome.statusCode().value() << outcome.errorText();
    } catch (const StorageException &exception) {
        qCritical().noquote() << "A share failed in the storage:" << exception.toString();
        // A storage failure replaces whatever outcome held with 500.
        outcome = JsonResponse::internalServerError(RequestHandler::storageFailureText());
    }
    if (!outcome.isOk()) {
        // Only the files whose attachments were rolled back: a listener that
        // failed after the operation kept its writes leaves them in place.
        AttachmentFileStorage *fileStorage = AttachmentFileStorage::instance(server());
        for (const qint64 attachmentId : std::as_const(m_storedAttachmentIds)) {
            // An attachment the engine can no longer find is taken as rolled back, and only such
            // an attachment loses its file.
            if (kestroEngine->attachmentEngine()->findAttachmentByAttachmentId(attachmentId).isNull()) {
                if (!fileStorage->deleteAttachmentFile(attachmentId))
                    qWarning() << "Cannot remove the file of the rolled-back attachmentId=" << attachmentId;
            }
        }
    }
    // Cleared on success and on failure alike, so the ids never carry over past this share.
    m_storedAttachmentIds.clear();
    finish(outcome);
}

JsonResponse ShareFilesJsonRequestHandler::shareToRoom(qint64 roomId)
{
    // Empty until the task's finished signal fires, which must happen during start.
    std::optional<JsonResponse> result;
    auto *task = new CreateTextMessageTask(this, roomId, m_requestBody.text(), m_requestBody.files());
    const QMetaObject::Connection finished = connect(task, &JsonRequestHandlerTask::finished, this,
                                                     [&result](const JsonResponse &taskResult) { result = taskResult; });
    // Not disconnected below: every stored file is recorded, including those of a room that fails
    // afterwards, so a rollback can remove them.
    connect(task, &JsonRequestHandlerTask::attachmentFileStored, this,
            [this](qint64 attachmentId) { m_storedAttachmentIds.append(attachmentId); });
    const JsonResponse started = task->start();
    // The result must not reach this frame once it has returned.
    disconnect(finished);
    // A task that refuses to start gives its own reply, and shareToAllRooms then rolls the whole
    // share back.
    if (!started.isOk()) {
        return started;
    }
    if (!result) {
        // Every step must be done inside the share's one operation; a step
        // that would answer in a later turn cannot be part of it.
        qCritical() << "A share step did not complete at once; room" << roomId;
        // Deletes any task still parented directly to the handler, so that none of them can report
        // after the share has failed.
        qDeleteAll(findChildren<JsonRequestHandlerTask *>(Qt::FindDirectChildrenOnly));
        return JsonResponse::internalServerError(QStringLiteral("The share could not be completed"));
    }
    // The room's own reply, which may be an error that stops the share.
    return *result;
}

} // namespace http_request_processor_impl
