#pragma once

#include "client_server_protocol/src/key_frame_for_screen_sharing_required_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Asks every session of the screen publisher for a new key frame of the
// room's shared screen.
class KeyFrameForScreenSharingRequiredRequestHandler : public TypedRequestHandler<client_server_protocol::KeyFrameForScreenSharingRequiredRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
