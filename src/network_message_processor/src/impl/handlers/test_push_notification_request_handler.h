#pragma once

#include "client_server_protocol/src/test_push_notification_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Sends a test notification at once to every session with a client device
// token: the requester's own sessions for target 0, every session for any
// other target. Answers without error whatever the sender does, also when the
// server has no push sender.
class TestPushNotificationRequestHandler : public TypedRequestHandler<client_server_protocol::TestPushNotificationRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
