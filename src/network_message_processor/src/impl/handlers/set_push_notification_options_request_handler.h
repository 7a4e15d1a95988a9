#pragma once

#include "client_server_protocol/src/set_push_notification_options_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Stores the options as sent; the engine announces a change only when they
// differ from the stored ones.
class SetPushNotificationOptionsRequestHandler : public TypedRequestHandler<client_server_protocol::SetPushNotificationOptionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
