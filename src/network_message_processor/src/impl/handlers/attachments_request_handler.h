/*
 * Declares the synchronous handler for an AttachmentsRequest; handle() returns a new response,
 * owned by the caller, built from the attachments the engine selects.
 */
#pragma once

#include "client_server_protocol/src/attachments_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// The stored attachments among the requested ids.
class AttachmentsRequestHandler : public TypedRequestHandler<client_server_protocol::AttachmentsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
