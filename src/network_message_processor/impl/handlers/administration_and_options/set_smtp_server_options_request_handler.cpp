#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"

namespace network_message_processor_impl {

// Stores the options as sent; the engine announces a change only when they
// differ from the stored ones.
client_server_protocol::Response *SetSmtpServerOptionsRequestHandler::handle()
{
    server()->engine()->serverPropertyEngine()->setSmtpServerOptions(m_request.smtpServerOptions());
    return new client_server_protocol::SetSmtpServerOptionsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
