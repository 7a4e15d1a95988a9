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
// only compared. The attachment's state is not looked at.
class GetAttachmentJsonRequestHandler : public JsonRequestHandler
{
public:
    client_server_protocol::Request *createRequest() override;
    void onResponseCreated(client_server_protocol::Response *response) override;

    // "inline; filename=" and the name quoted: control characters dropped,
    // '"' and '\' escaped, so that no name can end the header early.
    static QString contentDisposition(const QString &fileName);
    // By the name's extension alone; "application/octet-stream" when unknown.
    static QString mimeTypeName(const QString &fileName);

private:
    void onAttachmentsResponse(const client_server_protocol::AttachmentsResponse &response);
    void sendAttachmentFile(const Attachment &attachment);
    QString routePath() const;
};

} // namespace http_request_processor_impl
