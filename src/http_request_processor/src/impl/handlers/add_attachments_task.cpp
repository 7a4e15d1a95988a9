/*
 * Chains one AddAttachmentTask per file, starting the next only when the previous one finishes ok.
 * m_fileIndex marks the file in progress. Each child's attachmentFileStored is forwarded, and the
 * first failure, at a child's start or at its finish, ends the whole chain with that response.
 */
#include "http_request_processor/src/impl/handlers/add_attachments_task.h"

#include "http_request_processor/src/impl/handlers/add_attachment_task.h"

namespace http_request_processor_impl {

AddAttachmentsTask::AddAttachmentsTask(JsonRequestHandler *jsonRequestHandler, qint64 roomId, qint64 textMessageId,
                                       const QList<SharedFile> &files)
    : JsonRequestHandlerTask(jsonRequestHandler)
    , m_roomId(roomId)
    , m_textMessageId(textMessageId)
    , m_files(files)
{
}

JsonResponse AddAttachmentsTask::start()
{
    // An empty file list is refused with a 500 that carries no text. A failed first start deletes
    // this task, since no child will report back.
    const JsonResponse result = m_files.isEmpty() ? JsonResponse::internalServerError(QString())
                                                  : addAttachment(m_files.at(m_fileIndex));
    if (!result.isOk()) {
        deleteLater();
    }
    return result;
}

JsonResponse AddAttachmentsTask::addAttachment(const SharedFile &file)
{
    auto *task = new AddAttachmentTask(m_jsonRequestHandler, m_roomId, m_textMessageId, file);
    connect(task, &JsonRequestHandlerTask::finished, this, &AddAttachmentsTask::onAttachmentAdded);
    connect(task, &JsonRequestHandlerTask::attachmentFileStored, this, &JsonRequestHandlerTask::attachmentFileStored);
    return task->start();
}

void AddAttachmentsTask::onAttachmentAdded(const JsonResponse &result)
{
    if (!result.isOk()) {
        finish(result);
        return;
    }
    // After the last file, when the index equals the count, the chain ends with 200. For example,
    // with two files the second success raises the index to 2 and finishes.
    ++m_fileIndex;
    if (m_fileIndex >= m_files.size()) {
        finish(JsonResponse());
        return;
    }
    const JsonResponse started = addAttachment(m_files.at(m_fileIndex));
    if (!started.isOk()) {
        finish(started);
    }
}

} // namespace http_request_processor_impl
