#pragma once

#include "client_server_protocol/src/smtp_server_options_request.h"
#include "network_message_processor/src/impl/typed_request_handler.h"

namespace network_message_processor_impl {

// Answers the stored SMTP options (the defaults when none were stored), the
// password included: administrators maintain it.
class SmtpServerOptionsRequestHandler : public TypedRequestHandler<client_server_protocol::SmtpServerOptionsRequest>
{
public:
    using TypedRequestHandler::TypedRequestHandler;

    client_server_protocol::Response *handle() override;
};

} // namespace network_message_processor_impl
