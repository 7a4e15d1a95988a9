#pragma once

#include "client_server_protocol/src/user_self_registration_requirements_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Tells a client before login whether it may register and whether it must
// verify an e-mail address for that.
class UserSelfRegistrationRequirementsRequestHandler
    : public TypedRequestHandler<client_server_protocol::UserSelfRegistrationRequirementsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
