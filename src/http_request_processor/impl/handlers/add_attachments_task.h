#pragma once

#include "http_request_processor/impl/handlers/share_files_request_body.h"
#include "http_request_processor/impl/json_request_handler_task.h"

namespace http_request_processor_impl {

// Adds the files to one text message, one after another (AddAttachmentTask),
// each complete before the next begins; ends with the first failure or 200
// after the last file. The share runs it inside its one engine operation, so
// every step has answered before start returns.
class AddAttachmentsTask : public JsonRequestHandlerTask
{
public:
    AddAttachmentsTask(JsonRequestHandler *jsonRequestHandler, qint64 roomId, qint64 textMessageId,
                       const QList<SharedFile> &files);

    JsonResponse start() override;

private:
    // The result of one file's task, which must finish before this returns.
    JsonResponse addAttachment(const SharedFile &file);

    qint64 m_roomId;
    qint64 m_textMessageId;
    QList<SharedFile> m_files;
};

} // namespace http_request_processor_impl
