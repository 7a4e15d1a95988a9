#pragma once

#include "client_server_protocol/src/rename_attachment_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Gives the attachment a new, trimmed, non-blank file name.
class RenameAttachmentRequestHandler : public TypedRequestHandler<client_server_protocol::RenameAttachmentRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
