/*
 * Returns the stored TLS options after rebuilding them with an empty string in place of the pass
 * phrase.
 */
#include "network_message_processor/src/impl/handlers/server_ssl_options_request_handler.h"

#include "client_server_protocol/src/server_ssl_options_response.h"
#include "engine/src/engine.h"
#include "engine/src/server_property_engine.h"
#include "kestro_server_core/src/kestro_server.h"
#include "persistent_data_entities/src/server_options/server_ssl_options.h"

namespace network_message_processor_impl {

client_server_protocol::Response *ServerSslOptionsRequestHandler::handle()
{
    const ServerSslOptions stored = server()->engine()->serverPropertyEngine()->serverSslOptions();
    // Copies the CA flag, certificate and private key field by field and passes QString() as the
    // last constructor argument, so the stored value of that field is never put into the response.
    const ServerSslOptions withoutPassPhrase(stored.isUseCaCertificateForSsl(), stored.caCertificateInPem(),
                                             stored.caCertificatePrivateKey(), QString());
    return new client_server_protocol::ServerSslOptionsResponse(m_request.requestId(), {}, withoutPassPhrase);
}

} // namespace network_message_processor_impl
