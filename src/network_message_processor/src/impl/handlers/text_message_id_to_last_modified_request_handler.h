#pragma once

#include "client_server_protocol/src/text_message_id_to_last_modified_request.h"
#include "client_server_protocol/src/text_message_id_to_last_modified_response.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the last-modified time of every message of a room within an id
// range.
class TextMessageIdToLastModifiedRequestHandler : public TypedRequestHandler<client_server_protocol::TextMessageIdToLastModifiedRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
