#pragma once

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

// Certificates for local TLS test servers, made with the openssl tool in a
// temporary directory that lives as long as the set: a test CA (ca.crt,
// ca.key), a server certificate it signs for localhost and 127.0.0.1
// (server.crt, server.key) and a self-signed one that no CA vouches for
// (untrusted.crt, untrusted.key). PEM files, EC P-256 keys, valid two days.
// Making them takes a moment: keep one set per test run.
class TestCertificateSet
{
public:
    struct Names
    {
        QString caCommonName;
        QString serverCommonName; // also the untrusted certificate's
        QString untrustedSubjectAltName; // e.g. "DNS:localhost"
    };

    explicit TestCertificateSet(const Names &names);
    TestCertificateSet(const TestCertificateSet &) = delete;
    TestCertificateSet &operator=(const TestCertificateSet &) = delete;

    // Empty when every file was made; what openssl said otherwise.
    QString error() const { return m_error; }
    QString path(const char *fileName) const { return m_directory.filePath(QString::fromLatin1(fileName)); }

private:
    QTemporaryDir m_directory;
    QString m_error;
};
