#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/administration_and_options/smtp_server_options_response.h"
#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"

namespace network_message_processor_impl {

// Answers the stored SMTP options (the defaults when none were stored), the
// password included: administrators maintain it.
client_server_protocol::Response *SmtpServerOptionsRequestHandler::handle()
{
    return new client_server_protocol::SmtpServerOptionsResponse(
        m_request.requestId(), {}, server()->engine()->serverPropertyEngine()->smtpServerOptions());
}

} // namespace network_message_processor_impl
