#pragma once

#include "client_server_protocol/src/delete_attachment_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Deletes the attachment (its files follow the engine's event) and then its
// text message when that is left without text and attachments and the
// requester may delete it; otherwise marks the message changed.
class DeleteAttachmentRequestHandler : public TypedRequestHandler<client_server_protocol::DeleteAttachmentRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
