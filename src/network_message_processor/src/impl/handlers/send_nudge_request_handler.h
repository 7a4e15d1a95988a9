#pragma once

#include "client_server_protocol/src/send_nudge_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Nudges the listed members of the room: a NudgeEvent to each of their connections, a nudge push to each of their sessions with a device token. Others listed are skipped without an error.
class SendNudgeRequestHandler : public TypedRequestHandler<client_server_protocol::SendNudgeRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
