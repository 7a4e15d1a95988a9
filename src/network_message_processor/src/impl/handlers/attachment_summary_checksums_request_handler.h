#pragma once

#include "client_server_protocol/src/attachment_summary_checksums_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// One summary checksum of attachments per room of the requester.
class AttachmentSummaryChecksumsRequestHandler : public TypedRequestHandler<client_server_protocol::AttachmentSummaryChecksumsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
