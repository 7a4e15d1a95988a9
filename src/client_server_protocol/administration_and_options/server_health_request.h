#pragma once

#include "client_server_protocol/core/fieldless_request.h"

namespace client_server_protocol {

// Asks for the server's health figures; administrators only. Answered by
// ServerHealthResponse.
class ServerHealthRequest : public FieldlessRequest<ServerHealthRequest, NetworkMessageType::ServerHealthRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

} // namespace client_server_protocol
