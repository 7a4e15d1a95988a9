#pragma once

#include "client_server_protocol/core/fieldless_request.h"

namespace client_server_protocol {

// Asks for the basic permissions layer of private rooms. Answered by
// BasicPrivateRoomPermissionsResponse.
class BasicPrivateRoomPermissionsRequest : public FieldlessRequest<BasicPrivateRoomPermissionsRequest,
                                               NetworkMessageType::BasicPrivateRoomPermissionsRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

} // namespace client_server_protocol
