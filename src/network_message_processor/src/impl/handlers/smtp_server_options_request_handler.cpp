#include "network_message_processor/src/impl/request_handler_declarations.h"

#include "client_server_protocol/src/smtp_server_options_response.h"
#include "engine/src/engine.h"
#include "engine/src/server_property_engine.h"
#include "kestro_server_core/src/kestro_server.h"
#include "persistent_data_entities/src/server_options/smtp_server_options.h"

namespace network_message_processor_impl {

// Answers the stored SMTP options (the defaults when none were stored), the
// password included: administrators maintain it.
client_server_protocol::Response *SmtpServerOptionsRequestHandler::handle()
{
    return new client_server_protocol::SmtpServerOptionsResponse(
        m_request.requestId(), {}, server()->engine()->serverPropertyEngine()->smtpServerOptions());
}

} // namespace network_message_processor_impl
