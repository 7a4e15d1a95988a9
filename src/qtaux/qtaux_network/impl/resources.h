#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace qtaux_network_impl {

// The resources compiled into the network kit, read once when the object is
// first used (from any thread).
class Resources
{
public:
    static const Resources &instance();

    // Path of the built-in PEM bundle of public root CA certificates.
    static QString caCertificatesBundlePath();

    // The bundle's bytes; empty when it could not be read.
    const QByteArray &caCertificatesBundle() const { return m_caCertificatesBundle; }

private:
    Resources();

    QByteArray m_caCertificatesBundle;
};

} // namespace qtaux_network_impl
