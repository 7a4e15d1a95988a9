#pragma once

#include "client_server_protocol/core/fieldless_request.h"

namespace client_server_protocol {

// An administrator asks for the stored UserSelfRegistrationOptions (whether users may register themselves).
// Answered by UserSelfRegistrationOptionsResponse.
class UserSelfRegistrationOptionsRequest : public FieldlessRequest<UserSelfRegistrationOptionsRequest,
                                               NetworkMessageType::UserSelfRegistrationOptionsRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

} // namespace client_server_protocol
