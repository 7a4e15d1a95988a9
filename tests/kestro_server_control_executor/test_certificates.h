#pragma once

#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>

namespace kestro_server_control_executor_test {

// A certificate with its private key, for the test control server.
struct CertificateAndKey
{
    QSslCertificate certificate;
    QSslKey key;
};

// Made once per test run with the openssl command-line tool; both are
// self-signed and name the host "control.example", not the loopback address
// the tests connect to.
const CertificateAndKey &selfSignedForOtherHost();
// Valid only on 1 January 2020.
const CertificateAndKey &expiredSelfSigned();

} // namespace kestro_server_control_executor_test
