#pragma once

#include "client_server_protocol/attachment/attachment_id_request.h"

namespace client_server_protocol {

// Fetches the stored thumbnail image of an attachment. Answered by
// AttachmentThumbnailResponse.
class AttachmentThumbnailRequest
    : public AttachmentIdRequest<AttachmentThumbnailRequest, NetworkMessageType::AttachmentThumbnailRequest,
                                 AttachmentIdRequestText::WithRequestId>
{
public:
    using AttachmentIdRequest::AttachmentIdRequest;
};

} // namespace client_server_protocol
