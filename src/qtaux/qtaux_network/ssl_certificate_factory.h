#pragma once

#include "qtaux/qtaux_network/ssl_certificate_and_key.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

// Makes the server's certificate and private key with OpenSSL. Nothing is
// logged here: on failure the result is null and *errors (when given) holds
// OpenSSL's error lines, for the caller to report.
class SslCertificateFactory
{
public:
    // A new RSA-4096 key and a self-signed version 1 certificate for it:
    // serial 1, SHA-384, empty subject and issuer, no extensions, valid from
    // now for 94,608,000 seconds (1,095 days). Takes seconds.
    static SslCertificateAndKey createSelfSigned(QStringList *errors);

    // Reads a PEM certificate and a PEM private key. A non-empty passPhrase
    // decrypts an encrypted key; an encrypted key with an empty or wrong pass
    // phrase fails at once (it is never asked for on the console).
    static SslCertificateAndKey createFromPem(const QByteArray &certificatePem, const QByteArray &privateKeyPem,
                                              const QByteArray &passPhrase, QStringList *errors);
};
