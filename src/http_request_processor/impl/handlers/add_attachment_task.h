#pragma once

#include "http_request_processor/impl/handlers/share_files_request_body.h"
#include "http_request_processor/impl/json_request_handler_task.h"

class Attachment;
class AttachmentState;

namespace http_request_processor_impl {

// Adds one uploaded file, whose checksum the share has verified, to a text
// message: creates the attachment through the protocol, records the
// checksum, copies the upload into the attachment file storage and makes the
// attachment ReadyForDownloadFromServerToClient, all before it finishes with
// 200. A file that cannot be stored ends it with 500 "Attachment data read
// error". The share runs it inside its one engine operation, which rolls its
// writes back when anything of the share fails.
class AddAttachmentTask : public JsonRequestHandlerTask
{
public:
    AddAttachmentTask(JsonRequestHandler *jsonRequestHandler, qint64 roomId, qint64 textMessageId,
                      const SharedFile &file);

    JsonResponse start() override;

protected:
    void onResponseCreated(const client_server_protocol::Response &response) override;

private:
    // Records the checksum, stores the file and sets the state; the result.
    JsonResponse completeAttachment(const Attachment &createdAttachment);

    qint64 m_roomId;
    qint64 m_textMessageId;
    SharedFile m_file;
};

} // namespace http_request_processor_impl
