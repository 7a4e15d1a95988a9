#pragma once

#include "qtaux/qtaux_network/ssl_certificate_and_key.h"

#include <QtCore/QObject>

class Engine;
class KestroServer;

// Decides the server's TLS identity: the administrator's certificate from the
// stored ServerSslOptions when they ask for it and can be read, otherwise a
// self-signed certificate made once and kept in the database (server property
// SelfSignedSslCertificateOptions). The choice is recomputed whenever the
// ServerSslOptions change; a different choice is announced by changed().
//
// A private key that does not belong to its certificate counts as unreadable.
// When no certificate can be had at all the process ends (exit code 1), so a
// running server always has one.
//
// Main thread only.
class SslCertificateManager : public QObject
{
    Q_OBJECT

public:
    // Computes the current certificate before returning (the first change is
    // announced before anybody can be connected).
    SslCertificateManager(Engine *engine, KestroServer *server);

    // Never null after construction.
    const SslCertificateAndKey &sslCertificate() const { return m_sslCertificate; }

    void refreshSslCertificate();
    // The stored self-signed pair, or a new one (stored) when none is stored
    // or the stored one cannot be read.
    SslCertificateAndKey getOrCreateSelfSignedSslCertificate();
    // A new self-signed pair, stored over the old one.
    SslCertificateAndKey recreateSelfSignedSslCertificate();

signals:
    void changed();

private:
    void adopt(const SslCertificateAndKey &candidate);

    Engine *m_engine;
    SslCertificateAndKey m_sslCertificate;
};
