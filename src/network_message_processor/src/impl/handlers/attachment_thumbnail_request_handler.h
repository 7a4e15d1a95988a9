/*
 * Declares the handler for an AttachmentThumbnailRequest, which reads the stored thumbnail bytes;
 * handle() answers in one call and returns a response the caller owns.
 */
#pragma once

#include "client_server_protocol/src/attachment_thumbnail_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Reads the stored thumbnail bytes.
class AttachmentThumbnailRequestHandler : public TypedRequestHandler<client_server_protocol::AttachmentThumbnailRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
