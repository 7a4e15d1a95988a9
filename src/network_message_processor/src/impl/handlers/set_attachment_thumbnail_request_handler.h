#pragma once

#include "client_server_protocol/src/set_attachment_thumbnail_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Stores the thumbnail bytes as sent and marks the attachment as having one;
// always answers without error.
class SetAttachmentThumbnailRequestHandler : public TypedRequestHandler<client_server_protocol::SetAttachmentThumbnailRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
