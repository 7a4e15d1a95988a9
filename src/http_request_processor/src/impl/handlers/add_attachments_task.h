#pragma once

#include "http_request_processor/src/impl/handlers/share_files_request_body.h"
#include "http_request_processor/src/impl/json_request_handler_task.h"

namespace http_request_processor_impl {

// Adds the files to one text message, one after another (AddAttachmentTask);
// ends with the first failure or 200 after the last file.
class AddAttachmentsTask : public JsonRequestHandlerTask
{
public:
    AddAttachmentsTask(JsonRequestHandler *jsonRequestHandler, qint64 roomId, qint64 textMessageId,
                       const QList<SharedFile> &files);

    JsonResponse start() override;

private:
    JsonResponse addAttachment(const SharedFile &file);
    void onAttachmentAdded(const JsonResponse &result);

    qint64 m_roomId;
    qint64 m_textMessageId;
    QList<SharedFile> m_files;
    qsizetype m_fileIndex = 0;
};

} // namespace http_request_processor_impl
