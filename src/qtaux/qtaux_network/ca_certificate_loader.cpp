/*
 * Builds the process's default TLS trust list. It starts from the CA certificates Qt's default
 * configuration already has, then appends those parsed from the built-in bundle and from any
 * platform bundle files that exist. It drops repeats, keeping the first copy, and installs the
 * result as the new default configuration. The two create functions log their own outcome and
 * return an empty list on failure, so loading carries on with whatever was found.
 */
#include "qtaux/qtaux_network/ca_certificate_loader.h"

#include "qtaux/qtaux_core/files/file_util.h"
#include "qtaux/qtaux_network/impl/openssl_default_provider.h"
#include "qtaux/qtaux_network/impl/resources.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtNetwork/QSslConfiguration>

#include <algorithm>

namespace {

// Extra bundle files of the platform, read in addition to the built-in one.
// This system has none.
QStringList platformExtraBundleFiles()
{
    return QStringList();
}

// The same bytes are parsed both as PEM and as DER. Whatever each parse yields is concatenated, so
// a bundle in either encoding gives certificates.
QList<QSslCertificate> certificatesFromBundleBytes(const QByteArray &bytes)
{
    QList<QSslCertificate> certificates = QSslCertificate::fromData(bytes, QSsl::Pem);
    certificates.append(QSslCertificate::fromData(bytes, QSsl::Der));
    return certificates;
}

// Removes later copies of a certificate, keeping the order of the rest.
// Returns how many were removed.
qsizetype removeDuplicates(QList<QSslCertificate> *certificates)
{
    // Certificates are matched by hashing into a QSet. For example, [A, B, A, C] becomes [A, B, C]
    // and the function returns 1.
    QList<QSslCertificate> unique;
    unique.reserve(certificates->size());
    QSet<QSslCertificate> seen;
    for (const QSslCertificate &certificate : std::as_const(*certificates)) {
        if (seen.contains(certificate))
            continue;
        seen.insert(certificate);
        unique.append(certificate);
    }
    const qsizetype removed = certificates->size() - unique.size();
    *certificates = unique;
    return removed;
}

} // namespace

void CaCertificateLoader::loadExtraCaCertificates()
{
    // The provider is loaded before any certificate is parsed.
    qtaux_network_impl::ensureOpenSslDefaultProviderLoaded();

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // The existing certificates come first, so when the bundle repeats one of them the bundle's
    // copy is the one dropped.
    QList<QSslCertificate> certificates = configuration.caCertificates();
    certificates.append(createCaCertificatesFromApplicationBundle());
    for (const QString &path : platformExtraBundleFiles()) {
        // A listed file that does not exist is skipped silently; only an unreadable one is logged.
        if (QFileInfo::exists(path))
            certificates.append(createCaCertificatesFromBundleFile(path));
    }

    const qsizetype duplicates = removeDuplicates(&certificates);
    if (duplicates > 0)
        qDebug() << duplicates << "duplicated ca-certificates ignored.";

    configuration.setCaCertificates(certificates);
    // Only configurations taken from the default after this point see the new list.
    QSslConfiguration::setDefaultConfiguration(configuration);
    // The count is read back from the installed default rather than from the local list.
    qDebug() << QSslConfiguration::defaultConfiguration().caCertificates().size()
             << "ca-certificates are currently in the default SSL configuration.";
}

QList<QSslCertificate> CaCertificateLoader::createCaCertificatesFromApplicationBundle()
{
    const QList<QSslCertificate> certificates =
        certificatesFromBundleBytes(qtaux_network_impl::Resources::instance().caCertificatesBundle());
    if (certificates.isEmpty())
        qCritical() << "No ca-certificates created from bundle in app resources. SSL connections may not work properly.";
    else
        qDebug() << certificates.size() << "created from bundle in app resources.";
    return certificates;
}

QList<QSslCertificate> CaCertificateLoader::createCaCertificatesFromBundleFile(const QString &path)
{
    QByteArray bytes;
    // On a false return the bytes are not parsed at all.
    if (!FileUtil::readAll(path, &bytes)) {
        qWarning() << "Cannot read file:" << path;
        return QList<QSslCertificate>();
    }
    const QList<QSslCertificate> certificates = certificatesFromBundleBytes(bytes);
    if (certificates.isEmpty())
        qCritical() << "No ca-certificates created from bundle file:" << path;
    else
        qDebug() << certificates.size() << "ca-certificates created from bundle bundle file:" << path;
    return certificates;
}
