#pragma once

#include "client_server_protocol/src/user_self_registration_options_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the stored self-registration options (the defaults when none were
// stored).
class UserSelfRegistrationOptionsRequestHandler : public TypedRequestHandler<client_server_protocol::UserSelfRegistrationOptionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
