#pragma once

#include "client_server_protocol/core/fieldless_request.h"

namespace client_server_protocol {

// An administrator asks for the stored ServerSslOptions (the TLS certificate of the listening port).
// Answered by ServerSslOptionsResponse.
class ServerSslOptionsRequest
    : public FieldlessRequest<ServerSslOptionsRequest, NetworkMessageType::ServerSslOptionsRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

} // namespace client_server_protocol
