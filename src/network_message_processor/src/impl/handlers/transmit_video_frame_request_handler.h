#pragma once

#include "client_server_protocol/src/transmit_video_frame_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Relays a plain video frame, unchanged, to the sessions watching the
// sender's stream.
class TransmitVideoFrameRequestHandler : public TypedRequestHandler<client_server_protocol::TransmitVideoFrameRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
