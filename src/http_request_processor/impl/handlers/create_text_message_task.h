#pragma once

#include "http_request_processor/impl/handlers/share_files_request_body.h"
#include "http_request_processor/impl/json_request_handler_task.h"

namespace http_request_processor_impl {

// Posts the share's text as a new message into one room, then adds the
// files to it (AddAttachmentsTask), passing that task's result on.
class CreateTextMessageTask : public JsonRequestHandlerTask
{
public:
    CreateTextMessageTask(JsonRequestHandler *jsonRequestHandler, qint64 roomId, const QString &text,
                          const QList<SharedFile> &files);

    JsonResponse start() override;

protected:
    void onResponseCreated(const client_server_protocol::Response &response) override;

private:
    qint64 m_roomId;
    QString m_text;
    QList<SharedFile> m_files;
};

} // namespace http_request_processor_impl
