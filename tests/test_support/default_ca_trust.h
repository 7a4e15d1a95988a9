#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>

// Adds the CA certificates of a PEM file to the process's default TLS
// configuration, so every socket made after it trusts them. False when the
// file holds none. Needs Qt6::Network in the test target.
inline bool addToDefaultCaCertificates(const QString &pemPath)
{
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(pemPath);
    if (ca.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(ca);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}
