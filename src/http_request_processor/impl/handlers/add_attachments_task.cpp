/*
 * Runs the per-file tasks of a share one at a time and synchronously. start loops over the files
 * with addAttachment, which starts one AddAttachmentTask and collects its finished signal before
 * returning, and the first failure ends the whole task with that failure. Each child's stored-file
 * notifications are passed on through this task's own signal.
 */
#include "http_request_processor/impl/handlers/add_attachments_task.h"

#include "http_request_processor/impl/handlers/add_attachment_task.h"

#include <QtCore/QDebug>

#include <optional>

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
    // A loop rather than a chain of answers: a share of many files does not
    // nest one call per file.
    for (const SharedFile &file : std::as_const(m_files)) {
        const JsonResponse result = addAttachment(file);
        if (!result.isOk()) {
            finish(result);
            return JsonResponse();
        }
    }
    finish(JsonResponse());
    return JsonResponse();
}

JsonResponse AddAttachmentsTask::addAttachment(const SharedFile &file)
{
    // Stays empty until the child emits finished, so an empty value after start means the child
    // has not answered yet.
    std::optional<JsonResponse> result;
    auto *task = new AddAttachmentTask(m_jsonRequestHandler, m_roomId, m_textMessageId, file);
    const QMetaObject::Connection finished = connect(
        task, &JsonRequestHandlerTask::finished, this, [&result](const JsonResponse &taskResult) { result = taskResult; });
    connect(task, &JsonRequestHandlerTask::attachmentFileStored, this, &JsonRequestHandlerTask::attachmentFileStored);
    const JsonResponse started = task->start();
    // The lambda holds a reference to this stack variable, so it must not be able to fire once
    // this call has returned.
    disconnect(finished);
    if (!started.isOk()) {
        return started;
    }
    if (!result) {
        // Its answer would come after the share's operation has ended.
        qCritical() << "An attachment of a share did not complete at once";
        delete task;
        return JsonResponse::internalServerError(QStringLiteral("The share could not be completed"));
    }
    return *result;
}

} // namespace http_request_processor_impl
