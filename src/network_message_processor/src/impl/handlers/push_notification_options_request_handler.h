#pragma once

#include "client_server_protocol/src/push_notification_options_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the stored push-notification options (the defaults when none were
// stored).
class PushNotificationOptionsRequestHandler : public TypedRequestHandler<client_server_protocol::PushNotificationOptionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
