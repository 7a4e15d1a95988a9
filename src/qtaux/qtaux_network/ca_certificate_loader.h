#pragma once

#include <QtCore/QList>
#include <QtNetwork/QSslCertificate>

class QString;

// Adds the built-in bundle of public root CA certificates to Qt's default TLS
// configuration, so the server's outgoing TLS connections (mail, directory,
// push, control server) can verify their peers.
class CaCertificateLoader
{
public:
    // Call once at start-up, in the main thread, before any TLS socket is
    // made: appends the built-in bundle to the default configuration's CA
    // certificates, drops duplicates and makes the result the default.
    static void loadExtraCaCertificates();

    // The certificates of the built-in bundle; empty (and logged) when none.
    static QList<QSslCertificate> createCaCertificatesFromApplicationBundle();
    // The certificates of a PEM or DER bundle file; empty (and logged) when
    // the file cannot be read or holds none.
    static QList<QSslCertificate> createCaCertificatesFromBundleFile(const QString &path);
};
