#include "network_message_processor/impl/request_handler_declarations.h"

#include "client_server_protocol/administration_and_options/server_ssl_options_response.h"
#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"

namespace network_message_processor_impl {

// Answers the stored TLS options (the defaults when none were stored) with an
// empty private-key pass phrase: the pass phrase never leaves the server.
client_server_protocol::Response *ServerSslOptionsRequestHandler::handle()
{
    const ServerSslOptions stored = server()->engine()->serverPropertyEngine()->serverSslOptions();
    const ServerSslOptions withoutPassPhrase(stored.isUseCaCertificateForSsl(), stored.caCertificateInPem(),
                                             stored.caCertificatePrivateKey(), QString());
    return new client_server_protocol::ServerSslOptionsResponse(m_request.requestId(), {}, withoutPassPhrase);
}

} // namespace network_message_processor_impl
