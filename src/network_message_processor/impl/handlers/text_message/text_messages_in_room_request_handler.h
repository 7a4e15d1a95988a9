#pragma once

#include "client_server_protocol/text_message/text_messages_in_room_request.h"
#include "network_message_processor/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers a page of a room's main thread or of one discussion, next to or
// before a boundary id, with the messages' attachments and comment counts.
class TextMessagesInRoomRequestHandler : public TypedRequestHandler<client_server_protocol::TextMessagesInRoomRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    // Reads and answers at once, in one engine operation.
    void start() override;

private:
    client_server_protocol::Response *createResponse();
};

} // namespace network_message_processor_impl
