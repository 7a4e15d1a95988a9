#pragma once

#include "client_server_protocol/src/attachment_id_to_last_modified_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// The room's attachment ids in the range with their modification times.
class AttachmentIdToLastModifiedRequestHandler : public TypedRequestHandler<client_server_protocol::AttachmentIdToLastModifiedRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
