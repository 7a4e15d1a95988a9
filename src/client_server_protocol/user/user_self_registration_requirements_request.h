#pragma once

#include "client_server_protocol/core/fieldless_request.h"

namespace client_server_protocol {

// Asks, before login, whether self-registration is open and whether it needs a
// verified e-mail address. Answered by UserSelfRegistrationRequirementsResponse.
class UserSelfRegistrationRequirementsRequest
    : public FieldlessRequest<UserSelfRegistrationRequirementsRequest,
                              NetworkMessageType::UserSelfRegistrationRequirementsRequest>
{
public:
    using FieldlessRequest::FieldlessRequest;
};

} // namespace client_server_protocol
