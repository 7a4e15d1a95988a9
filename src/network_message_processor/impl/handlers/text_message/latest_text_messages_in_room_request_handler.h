#pragma once

#include "client_server_protocol/text_message/latest_text_messages_in_room_request.h"
#include "network_message_processor/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the newest text messages of a room above an id, top-level and
// discussion messages alike, with their attachments.
class LatestTextMessagesInRoomRequestHandler : public TypedRequestHandler<client_server_protocol::LatestTextMessagesInRoomRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    // Reads and answers at once, in one engine operation.
    void start() override;

private:
    client_server_protocol::Response *createResponse();
};

} // namespace network_message_processor_impl
