#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// A TLS certificate and private key supplied by the administrator, served
// instead of the self-signed certificate when enabled.
//
// Byte form: an ArgList of Bool enabled, String certificate PEM, String
// private key PEM, String pass phrase. The null record writes the same four
// elements with false and empty members.
class ServerSslOptions
{
public:
    // The null record.
    ServerSslOptions() = default;
    ServerSslOptions(bool isUseCaCertificateForSsl, const QString &caCertificateInPem,
                     const QString &caCertificatePrivateKey, const QString &privateKeyPassword);

    // Disabled, no certificate; built once, shared by all callers.
    static const ServerSslOptions &defaultOptions();

    // Bytes that cannot be read log the reader's error at critical level and
    // give the null record.
    [[nodiscard]] static ServerSslOptions fromByteArray(const QByteArray &bytes);
    QByteArray toByteArray() const;

    // The private key and its pass phrase are printed as their lengths only.
    QString toString() const;

    bool isNull() const { return m_isNull; }
    bool isUseCaCertificateForSsl() const { return m_isUseCaCertificateForSsl; }
    const QString &caCertificateInPem() const { return m_caCertificateInPem; }
    const QString &caCertificatePrivateKey() const { return m_caCertificatePrivateKey; }
    const QString &privateKeyPassword() const { return m_privateKeyPassword; }

private:
    bool m_isNull = true;
    bool m_isUseCaCertificateForSsl = false;
    QString m_caCertificateInPem;
    QString m_caCertificatePrivateKey;
    QString m_privateKeyPassword;
};
