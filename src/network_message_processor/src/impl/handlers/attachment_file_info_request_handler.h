#pragma once

#include "client_server_protocol/src/attachment_file_info_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Whether the attachment's file exists and how many bytes it holds, so that
// an interrupted upload resumes there.
class AttachmentFileInfoRequestHandler : public TypedRequestHandler<client_server_protocol::AttachmentFileInfoRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
