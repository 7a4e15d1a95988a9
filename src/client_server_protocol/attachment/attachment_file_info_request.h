#pragma once

#include "client_server_protocol/attachment/attachment_id_request.h"

namespace client_server_protocol {

// Asks whether the server holds a file for the attachment and how many bytes
// of it. Answered by AttachmentFileInfoResponse.
class AttachmentFileInfoRequest
    : public AttachmentIdRequest<AttachmentFileInfoRequest, NetworkMessageType::AttachmentFileInfoRequest,
                                 AttachmentIdRequestText::WithRequestId>
{
public:
    using AttachmentIdRequest::AttachmentIdRequest;
};

} // namespace client_server_protocol
