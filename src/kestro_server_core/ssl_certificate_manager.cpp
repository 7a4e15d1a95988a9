/*
 * Picks the certificate and key the server presents and keeps that choice current. The constructor
 * watches the ServerSslOptions property and refreshes once at once. Each refresh tries the
 * administrator's PEM pair first and falls back to the stored self-signed pair, which is made and
 * saved when missing or unusable. adopt() stores the result and signals changed() only when it
 * differs from the current pair.
 */
#include "kestro_server_core/ssl_certificate_manager.h"

#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "permission_watchers/engine_readers/server_property_watcher.h"
#include "persistent_data_entities/server_options/self_signed_ssl_certificate_options.h"
#include "persistent_data_entities/server_options/server_ssl_options.h"
#include "persistent_data_entities/server_property/server_property_type.h"
#include "qtaux/qtaux_network/ssl_certificate_factory.h"
#include "qtaux/qtaux_network/tls_server_context.h"

#include <QtCore/QDebug>
#include <QtCore/QStringList>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>

#include <cstdlib>

SslCertificateManager::SslCertificateManager(Engine *engine, KestroServer *server)
    : QObject(server)
    , m_engine(engine)
{
    // The watcher is a child of this manager, so it is destroyed with it and never calls refresh
    // on a dead object.
    auto *watcher = new ServerPropertyWatcher(ServerPropertyType::ServerSslOptions, engine, this);
    connect(watcher, &ServerPropertyWatcher::serverPropertyChanged, this,
            &SslCertificateManager::refreshSslCertificate);
    refreshSslCertificate();
}

void SslCertificateManager::refreshSslCertificate()
{
    const ServerSslOptions options = m_engine->serverPropertyEngine()->serverSslOptions();
    if (options.isUseCaCertificateForSsl()) {
        const SslCertificateAndKey fromOptions = SslCertificateFactory::createFromPem(
            options.caCertificateInPem().toUtf8(), options.caCertificatePrivateKey().toUtf8(),
            options.privateKeyPassword().toUtf8(), nullptr);
        // A pair that parsed but whose key does not belong to the certificate is rejected here
        // just like a null one.
        if (!fromOptions.isNull()
            && TlsServerContext::keyFitsCertificate(fromOptions.certificate(), fromOptions.key())) {
            qDebug() << "SSL certificate loaded successfully from ServerSslOptions";
            adopt(fromOptions);
            return;
        }
        // Only logged when the administrator asked for his certificate; control falls through to
        // the self-signed pair either way.
        qCritical() << "Cannot create SSL certificate from ServerSslOptions";
    }
    // Also reached directly when isUseCaCertificateForSsl() is false.
    adopt(getOrCreateSelfSignedSslCertificate());
}

void SslCertificateManager::adopt(const SslCertificateAndKey &candidate)
{
    // Skips changed() when a refresh ends on the same pair, e.g. the stored self-signed pair read
    // again after an unrelated options change.
    if (candidate == m_sslCertificate) {
        return;
    }
    m_sslCertificate = candidate;
    emit changed();
}

SslCertificateAndKey SslCertificateManager::getOrCreateSelfSignedSslCertificate()
{
    const SelfSignedSslCertificateOptions options =
        m_engine->serverPropertyEngine()->selfSignedSslCertificateOptions();
    // Null options mean no self-signed pair has been saved yet.
    if (options.isNull()) {
        return recreateSelfSignedSslCertificate();
    }
    qDebug() << "Reading the saved self-signed SSL certificate from local storage...";
    // fromData may yield several certificates; only the first is paired with the key.
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(options.caCertificateInPem(), QSsl::Pem);
    // The key is read as an unencrypted RSA private key in PEM; anything else gives a null key and
    // a new pair.
    const QSslKey key(options.privateKeyInPem(), QSsl::Rsa, QSsl::Pem, QSsl::PrivateKey);
    if (certificates.isEmpty() || key.isNull()
        || !TlsServerContext::keyFitsCertificate(certificates.first(), key)) {
        qCritical() << "Invalid self-signed SSL certificate from local storage. Creating new one.";
        return recreateSelfSignedSslCertificate();
    }
    qDebug() << "The saved self-signed SSL certificate successfully read from local storage.";
    return SslCertificateAndKey(certificates.first(), key);
}

SslCertificateAndKey SslCertificateManager::recreateSelfSignedSslCertificate()
{
    qDebug() << "Creating a new self-signed SSL certificate...";
    QStringList errors;
    const SslCertificateAndKey created = SslCertificateFactory::createSelfSigned(&errors);
    if (created.isNull()) {
        qCritical() << "Cannot create self-signed SSL certificate. Errors:" << errors.join(QStringLiteral("; "));
        // The process ends here, so callers never receive a null pair.
        std::exit(1);
    }
    // Saving before returning lets later calls read this pair back instead of making another one.
    m_engine->serverPropertyEngine()->setSelfSignedSslCertificateOptions(
        SelfSignedSslCertificateOptions(created.certificate().toPem(), created.key().toPem()));
    qDebug() << "A new self-signed SSL certificate created successfully.";
    return created;
}
