#pragma once

#include "http_request_processor/impl/json_request_handler.h"

class Attachment;

namespace client_server_protocol {
class AttachmentsResponse;
}

namespace http_request_processor_impl {

// GET attachments/<id>: the attachment's JSON form. GET attachments/<id>/<name>:
// the stored file itself, when the percent-decoded name equals the stored
// name exactly; else 404. The file path comes from the id alone, the name is
// only compared. Only the file of an attachment ready for download is served
// (whole or in ranges); any other state is answered 409 kFileNotReadyText.
// The file goes out with the headers of UploadedFileHeaders.
class GetAttachmentJsonRequestHandler : public JsonRequestHandler
{
public:
    static const QString kFileNotReadyText;

    client_server_protocol::Request *createRequest() override;
    void onResponseCreated(client_server_protocol::Response *response) override;

    // By the name's extension alone; "application/octet-stream" when unknown.
    static QString mimeTypeName(const QString &fileName);

private:
    void onAttachmentsResponse(const client_server_protocol::AttachmentsResponse &response);
    void sendAttachmentFile(const Attachment &attachment);
    QString routePath() const;
};

} // namespace http_request_processor_impl
