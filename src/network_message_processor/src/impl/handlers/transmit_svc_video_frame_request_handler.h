#pragma once

#include "client_server_protocol/src/transmit_svc_video_frame_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Relays a scalable video frame to the sessions watching the sender's stream,
// each cut to the layers that receiver's quality manager allows; a receiver
// too far behind gets nothing. Answers with the server's UTC time.
class TransmitSvcVideoFrameRequestHandler : public TypedRequestHandler<client_server_protocol::TransmitSvcVideoFrameRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
