#pragma once

#include "client_server_protocol/src/set_attachment_file_checksum_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Stores the declared checksum once and opens the upload
// (UploadFromClientToServerInProgress).
class SetAttachmentFileChecksumRequestHandler : public TypedRequestHandler<client_server_protocol::SetAttachmentFileChecksumRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
