#pragma once

#include "client_server_protocol/core/fieldless_request.h"

namespace client_server_protocol {

// An administrator asks for the stored PushNotificationOptions (whether mobile push notifications are sent).
// Answered by PushNotificationOptionsResponse.
class PushNotificationOptionsRequest
    : public FieldlessRequest<PushNotificationOptionsRequest, NetworkMessageType::PushNotificationOptionsRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

} // namespace client_server_protocol
