#pragma once

#include "client_server_protocol/core/fieldless_request.h"

namespace client_server_protocol {

// Asks for the basic global permissions layer. Answered by
// BasicGlobalPermissionsResponse.
class BasicGlobalPermissionsRequest
    : public FieldlessRequest<BasicGlobalPermissionsRequest, NetworkMessageType::BasicGlobalPermissionsRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

} // namespace client_server_protocol
