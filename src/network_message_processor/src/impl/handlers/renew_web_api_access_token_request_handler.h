#pragma once

#include "client_server_protocol/src/renew_web_api_access_token_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Gives the target user a new web API access token: 16 random bytes go to the
// client, only their SHA-1 is stored (time field -1), replacing the user's
// previous token at once. An unknown user gets an empty token and nothing is
// stored.
class RenewWebApiAccessTokenRequestHandler : public TypedRequestHandler<client_server_protocol::RenewWebApiAccessTokenRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
