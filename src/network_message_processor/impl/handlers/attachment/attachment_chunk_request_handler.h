#pragma once

#include "client_server_protocol/attachment/attachment_chunk_request.h"
#include "network_message_processor/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Reads one chunk of an attachment's file; at most
// kMaxDataChunkLength bytes, whatever length was asked for.
class AttachmentChunkRequestHandler : public TypedRequestHandler<client_server_protocol::AttachmentChunkRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    static constexpr qint32 kMaxDataChunkLength = 1024000;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
