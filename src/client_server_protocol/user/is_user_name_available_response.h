#pragma once

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/message_fields.h"

#define CLIENT_SERVER_PROTOCOL_IS_USER_NAME_AVAILABLE_RESPONSE_FIELDS(F) F(isUserNameAvailable, Bool)

namespace client_server_protocol {

// Whether the asked user name passes the rules and no user has it. Carries no
// error.
//
// Arguments: Int32 request id, Bool available.
class IsUserNameAvailableResponse : public Response
{
    CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(IsUserNameAvailableResponse, Response,
                                          CLIENT_SERVER_PROTOCOL_IS_USER_NAME_AVAILABLE_RESPONSE_FIELDS)
};

} // namespace client_server_protocol
