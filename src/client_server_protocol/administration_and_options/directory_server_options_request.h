#pragma once

#include "client_server_protocol/core/fieldless_request.h"

namespace client_server_protocol {

// An administrator asks for the stored DirectoryServerOptions. Answered by
// DirectoryServerOptionsResponse.
class DirectoryServerOptionsRequest
    : public FieldlessRequest<DirectoryServerOptionsRequest, NetworkMessageType::DirectoryServerOptionsRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

} // namespace client_server_protocol
