#pragma once

#include "client_server_protocol/src/set_push_notification_encryption_key_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Stores the key the client's push payloads are encrypted with in its session;
// always succeeds.
class SetPushNotificationEncryptionKeyRequestHandler : public TypedRequestHandler<client_server_protocol::SetPushNotificationEncryptionKeyRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
