#include "qtaux/qtaux_network/ca_certificate_loader.h"

#include "log_capture.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QResource>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslConfiguration>

#include <gtest/gtest.h>

namespace {

const char BundlePath[] = ":/qtaux_network_impl/ca_certificates_bundle.crt";

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(CaCertificateLoader, BundleIsAnUncompressedPemResource)
{
    // Loading the bundle registers the resource.
    const QList<QSslCertificate> certificates = CaCertificateLoader::createCaCertificatesFromApplicationBundle();

    QResource resource(BundlePath);
    ASSERT_TRUE(resource.isValid());
    EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
    const QByteArray bytes = resource.uncompressedData();
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(bytes.startsWith("-----BEGIN CERTIFICATE-----\n"));
    EXPECT_TRUE(bytes.endsWith("-----END CERTIFICATE-----\n"));
    // Nothing but certificate blocks.
    const QString text = QString::fromLatin1(bytes);
    static const QRegularExpression block("-----BEGIN CERTIFICATE-----\\n([A-Za-z0-9+/=]+\\n)+-----END CERTIFICATE-----\\n");
    EXPECT_TRUE(QString(text).remove(block).isEmpty());

    const int blocks = int(bytes.count("-----BEGIN CERTIFICATE-----"));
    EXPECT_GT(blocks, 100);
    EXPECT_EQ(certificates.size(), blocks);
}

TEST(CaCertificateLoader, ApplicationBundleLogsItsCount)
{
    LogCapture log;
    const QList<QSslCertificate> certificates = CaCertificateLoader::createCaCertificatesFromApplicationBundle();
    ASSERT_FALSE(certificates.isEmpty());
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("%1 created from bundle in app resources.").arg(certificates.size())))
        << log.messages().join('\n').toStdString();
    for (const QSslCertificate &certificate : certificates)
        EXPECT_FALSE(certificate.isNull());
}

TEST(CaCertificateLoader, BundleFiles)
{
    QTemporaryDir dir;
    const QList<QSslCertificate> bundle = CaCertificateLoader::createCaCertificatesFromApplicationBundle();
    ASSERT_GE(bundle.size(), 2);

    struct Case
    {
        const char *name;
        QString path;
        qsizetype count;
        QtMsgType type;
        QString message;
    };
    const QString pem = writeFile(dir, "two.pem", bundle[0].toPem() + "\n" + bundle[1].toPem());
    const QString der = writeFile(dir, "one.der", bundle[0].toDer());
    const QString garbage = writeFile(dir, "garbage.crt", "not a certificate\n");
    const QString empty = writeFile(dir, "empty.crt", QByteArray());
    const QString missing = dir.filePath("missing.crt");
    const Case cases[] = {
        {"pem", pem, 2, QtDebugMsg, "2 ca-certificates created from bundle bundle file: \"" + pem + "\""},
        {"der", der, 1, QtDebugMsg, "1 ca-certificates created from bundle bundle file: \"" + der + "\""},
        {"garbage", garbage, 0, QtCriticalMsg, "No ca-certificates created from bundle file: \"" + garbage + "\""},
        {"empty", empty, 0, QtCriticalMsg, "No ca-certificates created from bundle file: \"" + empty + "\""},
        {"missing", missing, 0, QtWarningMsg, "Cannot read file: \"" + missing + "\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const QList<QSslCertificate> read = CaCertificateLoader::createCaCertificatesFromBundleFile(c.path);
        EXPECT_EQ(read.size(), c.count);
        if (c.count > 0) {
            EXPECT_EQ(read.first(), bundle.first());
        }
        EXPECT_TRUE(log.contains(c.type, c.message)) << log.messages().join('\n').toStdString();
    }
}

TEST(CaCertificateLoader, LoadingTwiceAddsNothingAndLogsTheDuplicates)
{
    const QList<QSslCertificate> bundle = CaCertificateLoader::createCaCertificatesFromApplicationBundle();

    CaCertificateLoader::loadExtraCaCertificates();
    const QList<QSslCertificate> first = QSslConfiguration::defaultConfiguration().caCertificates();
    for (const QSslCertificate &certificate : bundle)
        EXPECT_TRUE(first.contains(certificate));
    EXPECT_EQ(QSet<QSslCertificate>(first.begin(), first.end()).size(), first.size());

    LogCapture log;
    CaCertificateLoader::loadExtraCaCertificates();
    const QList<QSslCertificate> second = QSslConfiguration::defaultConfiguration().caCertificates();
    EXPECT_EQ(second, first);
    const QString messages = log.messages().join('\n');
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("%1 duplicated ca-certificates ignored.").arg(bundle.size())))
        << messages.toStdString();
    EXPECT_TRUE(log.contains(QtDebugMsg,
                             QStringLiteral("%1 ca-certificates are currently in the default SSL configuration.").arg(second.size())))
        << messages.toStdString();
}
