/*
 * Declares the handler that answers an AttachmentPagesRequest with the room's attachments split
 * into pages; handle() builds a new response that the caller owns.
 */
#pragma once

#include "client_server_protocol/src/attachment_pages_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// The room's attachments in pages.
class AttachmentPagesRequestHandler : public TypedRequestHandler<client_server_protocol::AttachmentPagesRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
