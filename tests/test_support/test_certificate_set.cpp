#include "test_certificate_set.h"

#include "openssl_tool.h"

#include <QtCore/QStringList>

TestCertificateSet::TestCertificateSet(const Names &names)
{
    const QString ca = path("ca.crt");
    const QString caKey = path("ca.key");
    // This prefix is shared by all three calls; req with -x509 writes a certificate rather than a
    // signing request.
    const QStringList newCertificate{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                                     QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                                     QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                                     QStringLiteral("-days"), QStringLiteral("2")};
    const QString serverSubject = QStringLiteral("/CN=") + names.serverCommonName;
    // The && chain runs a later call only when the earlier ones succeeded, since the server
    // certificate needs the ca.crt and ca.key made by the first call.
    const bool ok =
        runOpenSslTool(newCertificate
                           + QStringList{QStringLiteral("-keyout"), caKey, QStringLiteral("-out"), ca,
                                         QStringLiteral("-subj"), QStringLiteral("/CN=") + names.caCommonName,
                                         QStringLiteral("-addext"),
                                         QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                         QStringLiteral("-addext"),
                                         QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                       &m_error)
        && runOpenSslTool(newCertificate
                              + QStringList{QStringLiteral("-keyout"), path("server.key"), QStringLiteral("-out"),
                                            path("server.crt"), QStringLiteral("-subj"), serverSubject,
                                            QStringLiteral("-addext"),
                                            QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
                                            QStringLiteral("-addext"), QStringLiteral("basicConstraints=CA:FALSE"),
                                            QStringLiteral("-CA"), ca, QStringLiteral("-CAkey"), caKey},
                          &m_error)
        && runOpenSslTool(newCertificate
                              + QStringList{QStringLiteral("-keyout"), path("untrusted.key"), QStringLiteral("-out"),
                                            path("untrusted.crt"), QStringLiteral("-subj"), serverSubject,
                                            QStringLiteral("-addext"),
                                            QStringLiteral("subjectAltName=") + names.untrustedSubjectAltName},
                          &m_error);
    // A failure that left m_error empty still gets a message here, so a failed set always has one.
    if (!ok && m_error.isEmpty())
        m_error = QStringLiteral("openssl failed");
}
