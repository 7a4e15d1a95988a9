#pragma once

#include "client_server_protocol/core/fieldless_request.h"

namespace client_server_protocol {

// Asks for the basic permissions layer of public rooms. Answered by
// BasicPublicRoomPermissionsResponse.
class BasicPublicRoomPermissionsRequest
    : public FieldlessRequest<BasicPublicRoomPermissionsRequest, NetworkMessageType::BasicPublicRoomPermissionsRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

} // namespace client_server_protocol
