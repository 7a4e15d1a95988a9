#pragma once

#include "client_server_protocol/attachment/attachment_id_request.h"
#include "client_server_protocol/core/fieldless_response.h"

namespace client_server_protocol {

// Deletes an attachment record and its file. Its debug text has no request id.
class DeleteAttachmentRequest
    : public AttachmentIdRequest<DeleteAttachmentRequest, NetworkMessageType::DeleteAttachmentRequest,
                                 AttachmentIdRequestText::WithoutRequestId>
{
public:
    using AttachmentIdRequest::AttachmentIdRequest;
};

class DeleteAttachmentResponse
    : public FieldlessResponse<DeleteAttachmentResponse, NetworkMessageType::DeleteAttachmentResponse>
{
public:
    using FieldlessResponse::FieldlessResponse;
};

} // namespace client_server_protocol
