#pragma once

#include "client_server_protocol/src/check_email_address_verification_code_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// True when the pending code of the user name was made for this address and
// equals the code sent (exact texts). The code stays pending.
class CheckEmailAddressVerificationCodeRequestHandler
    : public TypedRequestHandler<client_server_protocol::CheckEmailAddressVerificationCodeRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
