#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"
#include "qtaux/qtaux_network/ssl_certificate_factory.h"
#include "qtaux/qtaux_network/tls_server_context.h"

namespace network_message_processor_impl {

// Stores the TLS options. A request for the administrator's certificate is
// stored only when its certificate and private key read (with the pass phrase
// of the request when it asks to change it, else the stored one) and the key
// belongs to the certificate; the certificate manager then switches the
// listener before the answer leaves. Refused on a cloud server.
client_server_protocol::Response *SetServerSslOptionsRequestHandler::handle()
{
    const auto refuse = [this](const QString &text) {
        return new client_server_protocol::SetServerSslOptionsResponse(m_request.requestId(),
                                                                       client_server_protocol::ResponseError(text));
    };
    if (server()->settings().isCloudModeEnabled()) {
        return refuse(QStringLiteral("Setting SSL options on a cloud server doesn't make sense"));
    }

    ServerPropertyEngine *properties = server()->engine()->serverPropertyEngine();
    const ServerSslOptions &requested = m_request.serverSslOptions();
    const QString passPhrase = m_request.changePrivateKeyPassword() ? requested.privateKeyPassword()
                                                                    : properties->serverSslOptions().privateKeyPassword();
    if (requested.isUseCaCertificateForSsl()) {
        if (requested.caCertificateInPem().isEmpty()) {
            return refuse(QStringLiteral("SSL Certificate is empty"));
        }
        if (requested.caCertificatePrivateKey().isEmpty()) {
            return refuse(QStringLiteral("SSL Private Key is empty"));
        }
        QStringList errors;
        const SslCertificateAndKey certificate =
            SslCertificateFactory::createFromPem(requested.caCertificateInPem().toUtf8(),
                                                 requested.caCertificatePrivateKey().toUtf8(), passPhrase.toUtf8(), &errors);
        if (certificate.isNull()) {
            return refuse(errors.isEmpty() ? QStringLiteral("SSL Certificate or Private Key cannot be read")
                                           : errors.join(QStringLiteral("; ")));
        }
        // A key of another certificate would make every TLS handshake fail.
        if (!TlsServerContext::keyFitsCertificate(certificate.certificate(), certificate.key())) {
            return refuse(QStringLiteral("SSL Private Key does not belong to the SSL Certificate"));
        }
    }
    properties->setServerSslOptions(ServerSslOptions(requested.isUseCaCertificateForSsl(), requested.caCertificateInPem(),
                                                     requested.caCertificatePrivateKey(), passPhrase));
    return new client_server_protocol::SetServerSslOptionsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
