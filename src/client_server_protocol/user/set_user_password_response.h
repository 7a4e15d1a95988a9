#pragma once

#include "client_server_protocol/user/user_id_response.h"

namespace client_server_protocol {

// The answer to SetUserPasswordRequest: the user's id, and why the password
// was not changed when it was not.
class SetUserPasswordResponse
    : public UserIdResponse<SetUserPasswordResponse, NetworkMessageType::SetUserPasswordResponse>
{
public:
    using UserIdResponse::UserIdResponse;
};

} // namespace client_server_protocol
