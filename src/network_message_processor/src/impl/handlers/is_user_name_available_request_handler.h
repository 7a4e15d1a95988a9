#pragma once

#include "client_server_protocol/src/is_user_name_available_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// True for a name that the user-name rules accept and no user holds (exact
// text). Answered before and after login alike.
class IsUserNameAvailableRequestHandler
    : public TypedRequestHandler<client_server_protocol::IsUserNameAvailableRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
