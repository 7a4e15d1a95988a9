#pragma once

#include "client_server_protocol/src/append_attachment_chunk_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Appends one uploaded chunk; the outcome is the AppendAttachmentChunkError
// alone.
class AppendAttachmentChunkRequestHandler : public TypedRequestHandler<client_server_protocol::AppendAttachmentChunkRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
