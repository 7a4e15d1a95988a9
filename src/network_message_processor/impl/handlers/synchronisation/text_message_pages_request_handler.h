#pragma once

#include "client_server_protocol/synchronisation/text_message_pages_request.h"
#include "network_message_processor/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the checksummed pages of a room's text messages: the room's
// id-to-last-modified map is read here, the pages are cut and hashed on the
// global thread pool, and the answer comes back through finalize.
class TextMessagePagesRequestHandler : public TypedRequestHandler<client_server_protocol::TextMessagePagesRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    void start() override;
};

} // namespace network_message_processor_impl
