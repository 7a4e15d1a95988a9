#pragma once

#include "client_server_protocol/src/text_message_summary_checksums_request.h"
#include "client_server_protocol/src/text_message_summary_checksums_response.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the page checksum of the messages of each of the requester's rooms.
class TextMessageSummaryChecksumsRequestHandler : public TypedRequestHandler<client_server_protocol::TextMessageSummaryChecksumsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
