#pragma once

#include "client_server_protocol/core/fieldless_request.h"

namespace client_server_protocol {

// Asks for the two checksums over user pictures: of the users who share a room
// with the requester and of all users. Answered by UserPicturesChecksumResponse.
class UserPicturesChecksumRequest
    : public FieldlessRequest<UserPicturesChecksumRequest, NetworkMessageType::UserPicturesChecksumRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

} // namespace client_server_protocol
