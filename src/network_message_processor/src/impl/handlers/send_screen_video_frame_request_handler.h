#pragma once

#include "client_server_protocol/src/send_screen_video_frame_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Relays a screen frame to every room member's connection; the sharing
// session itself gets it only with screen-sharing echo on.
class SendScreenVideoFrameRequestHandler : public TypedRequestHandler<client_server_protocol::SendScreenVideoFrameRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
