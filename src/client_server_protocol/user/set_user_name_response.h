#pragma once

#include "client_server_protocol/user/user_id_response.h"

namespace client_server_protocol {

// The answer to SetUserNameRequest: the renamed user's id, and why the name
// was refused when it was.
class SetUserNameResponse : public UserIdResponse<SetUserNameResponse, NetworkMessageType::SetUserNameResponse>
{
public:
    using UserIdResponse::UserIdResponse;
};

} // namespace client_server_protocol
