#include "qtaux/qtaux_network/ssl_certificate_factory.h"

#include "network_test_support.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

QByteArray certificatePem()
{
    return sharedSelfSignedCertificate().certificate().toPem();
}

QByteArray keyPem()
{
    return sharedSelfSignedCertificate().key().toPem();
}

// A small certificate and key made by the openssl tool, the key encrypted
// with the pass phrase (PKCS#8), or unencrypted when it is empty.
struct ToolCertificate
{
    QByteArray certificate;
    QByteArray key;
};

ToolCertificate makeToolCertificate(const QString &keyAlgorithm, const QString &passPhrase)
{
    QTemporaryDir dir;
    QStringList arguments{"req", "-x509", "-newkey", keyAlgorithm, "-days", "1", "-subj", "/CN=tool",
                          "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")};
    if (keyAlgorithm == "ec")
        arguments << "-pkeyopt" << "ec_paramgen_curve:prime256v1";
    if (passPhrase.isEmpty())
        arguments << "-noenc";
    else
        arguments << "-passout" << "pass:" + passPhrase;
    const ProcessResult result = runTool("openssl", arguments);
    EXPECT_TRUE(result.finished && result.exitCode == 0) << result.output.toStdString();
    QFile certificate(dir.filePath("cert.pem"));
    QFile key(dir.filePath("key.pem"));
    EXPECT_TRUE(certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
    return {certificate.readAll(), key.readAll()};
}

} // namespace

TEST(SslCertificateAndKey, NullAndEquality)
{
    const SslCertificateAndKey null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.certificate().isNull());
    EXPECT_TRUE(null.key().isNull());
    EXPECT_EQ(null, SslCertificateAndKey());

    // A value made from parts is not null even when the parts are.
    const SslCertificateAndKey empty{QSslCertificate(), QSslKey()};
    EXPECT_FALSE(empty.isNull());
    EXPECT_NE(empty, null);

    const SslCertificateAndKey &shared = sharedSelfSignedCertificate();
    EXPECT_EQ(shared, SslCertificateAndKey(shared.certificate(), shared.key()));
    EXPECT_NE(shared, SslCertificateAndKey(shared.certificate(), QSslKey()));
}

TEST(SslCertificateFactory, SelfSignedCertificateHasTheExpectedShape)
{
    const SslCertificateAndKey &made = sharedSelfSignedCertificate();
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(made.key().algorithm(), QSsl::Rsa);
    EXPECT_EQ(made.key().type(), QSsl::PrivateKey);
    EXPECT_EQ(made.key().length(), 4096);
    EXPECT_EQ(made.certificate().effectiveDate().secsTo(made.certificate().expiryDate()), 94608000);
    EXPECT_LE(qAbs(made.certificate().effectiveDate().secsTo(QDateTime::currentDateTimeUtc())), 600);

    QTemporaryDir dir;
    QFile file(dir.filePath("cert.pem"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(made.certificate().toPem());
    file.close();
    const ProcessResult text = runTool("openssl", {"x509", "-noout", "-text", "-in", file.fileName()});
    ASSERT_TRUE(text.finished);
    ASSERT_EQ(text.exitCode, 0) << text.output.toStdString();
    const QString dump = QString::fromUtf8(text.output);
    SCOPED_TRACE(dump.toStdString());
    EXPECT_TRUE(dump.contains("Version: 1 (0x0)"));
    EXPECT_TRUE(dump.contains(QRegularExpression("Serial Number: 1 \\(0x1\\)")));
    EXPECT_EQ(dump.count("Signature Algorithm: sha384WithRSAEncryption"), 2);
    EXPECT_TRUE(dump.contains("Public-Key: (4096 bit)"));
    EXPECT_TRUE(dump.contains(QRegularExpression("Issuer: *\\n")));
    EXPECT_TRUE(dump.contains(QRegularExpression("Subject: *\\n")));
    EXPECT_FALSE(dump.contains("X509v3"));

    // The dates as openssl reads them are 94,608,000 seconds apart.
    const ProcessResult dates = runTool("openssl", {"x509", "-noout", "-startdate", "-enddate", "-in", file.fileName()});
    ASSERT_EQ(dates.exitCode, 0);
    QDateTime notBefore;
    QDateTime notAfter;
    for (const QByteArray &line : dates.output.split('\n')) {
        const QString value = QString::fromLatin1(line.mid(line.indexOf('=') + 1)).simplified();
        const QDateTime parsed = QDateTime::fromString(value, "MMM d HH:mm:ss yyyy 'GMT'");
        if (line.startsWith("notBefore="))
            notBefore = parsed;
        else if (line.startsWith("notAfter="))
            notAfter = parsed;
    }
    ASSERT_TRUE(notBefore.isValid() && notAfter.isValid()) << dates.output.toStdString();
    EXPECT_EQ(notBefore.secsTo(notAfter), 94608000);
}

TEST(SslCertificateFactory, SelfSignedKeyMatchesItsCertificate)
{
    const SslCertificateAndKey &made = sharedSelfSignedCertificate();
    QTemporaryDir dir;
    QFile certificate(dir.filePath("cert.pem"));
    QFile key(dir.filePath("key.pem"));
    ASSERT_TRUE(certificate.open(QIODevice::WriteOnly) && key.open(QIODevice::WriteOnly));
    certificate.write(made.certificate().toPem());
    key.write(made.key().toPem());
    certificate.close();
    key.close();
    const ProcessResult fromCertificate = runTool("openssl", {"x509", "-noout", "-pubkey", "-in", certificate.fileName()});
    const ProcessResult fromKey = runTool("openssl", {"pkey", "-pubout", "-in", key.fileName()});
    ASSERT_EQ(fromCertificate.exitCode, 0) << fromCertificate.output.toStdString();
    ASSERT_EQ(fromKey.exitCode, 0) << fromKey.output.toStdString();
    EXPECT_EQ(fromCertificate.output, fromKey.output);
}

TEST(SslCertificateFactory, ReadsStoredPemBackUnchanged)
{
    QStringList errors{"stale line"};
    const SslCertificateAndKey read = SslCertificateFactory::createFromPem(certificatePem(), keyPem(), QByteArray(), &errors);
    ASSERT_FALSE(read.isNull()) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(read, sharedSelfSignedCertificate());
}

TEST(SslCertificateFactory, ReadsEncryptedKeysOnlyWithTheirPassPhrase)
{
    const ToolCertificate tool = makeToolCertificate("ec", "s3cret pass");
    // The same key in the traditional encrypted PEM form.
    const QByteArray traditional = QSslKey(tool.key, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey, "s3cret pass").toPem("s3cret pass");
    ASSERT_TRUE(traditional.contains("Proc-Type: 4,ENCRYPTED"));

    struct Case
    {
        const char *name;
        QByteArray key;
        QByteArray passPhrase;
        bool succeeds;
    };
    const Case cases[] = {
        {"pkcs8, right pass phrase", tool.key, "s3cret pass", true},
        {"pkcs8, wrong pass phrase", tool.key, "wrong", false},
        {"pkcs8, no pass phrase", tool.key, QByteArray(), false},
        {"pkcs8, pass phrase too long", tool.key, QByteArray(5000, 'p'), false},
        {"traditional, right pass phrase", traditional, "s3cret pass", true},
        {"traditional, wrong pass phrase", traditional, "wrong", false},
        {"traditional, no pass phrase", traditional, QByteArray(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList errors;
        const SslCertificateAndKey read = SslCertificateFactory::createFromPem(tool.certificate, c.key, c.passPhrase, &errors);
        EXPECT_EQ(read.isNull(), !c.succeeds);
        if (c.succeeds) {
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
            EXPECT_EQ(read.key().algorithm(), QSsl::Ec);
            EXPECT_EQ(read.certificate().subjectInfo(QSslCertificate::CommonName), QStringList{"tool"});
        } else {
            EXPECT_FALSE(errors.isEmpty());
            EXPECT_TRUE(read.certificate().isNull());
            EXPECT_TRUE(read.key().isNull());
        }
    }
}

// With no terminal and a console input that never answers, a prompt for the
// pass phrase would hang; it must fail at once instead.
TEST(SslCertificateFactoryDeathTest, EncryptedKeyWithoutPassPhraseNeverPrompts)
{
    const ToolCertificate tool = makeToolCertificate("ec", "s3cret");
    EXPECT_EXIT(
        {
            setsid(); // drops the controlling terminal
            int silentInput[2];
            if (pipe(silentInput) == 0)
                dup2(silentInput[0], STDIN_FILENO);
            // A console prompt catches signals, so a plain alarm would not end
            // a hang; a watchdog thread does.
            std::thread([] {
                std::this_thread::sleep_for(std::chrono::seconds(20));
                _exit(2);
            }).detach();
            QStringList errors;
            const SslCertificateAndKey read = SslCertificateFactory::createFromPem(tool.certificate, tool.key, QByteArray(), &errors);
            _exit(read.isNull() && !errors.isEmpty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(SslCertificateFactory, BadPemGivesNullAndOpensslErrorLines)
{
    const QByteArray certificate = certificatePem();
    QByteArray corruptBody = certificate;
    corruptBody.replace(100, 40, QByteArray(40, '*'));
    struct Case
    {
        const char *name;
        QByteArray certificate;
        QByteArray key;
        const char *expected; // in some error line
    };
    const Case cases[] = {
        {"certificate not pem", "hello, world", keyPem(), "no start line"},
        {"certificate empty", QByteArray(), keyPem(), "no start line"},
        {"certificate truncated", certificate.left(certificate.size() / 2), keyPem(), "PEM"},
        {"certificate body corrupt", corruptBody, keyPem(), ""},
        {"key where the certificate belongs", keyPem(), keyPem(), "no start line"},
        {"key not pem", certificate, "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n", ""},
        {"key empty", certificate, QByteArray(), ""},
        {"certificate where the key belongs", certificate, certificate, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList errors{"stale line"};
        const SslCertificateAndKey read = SslCertificateFactory::createFromPem(c.certificate, c.key, QByteArray(), &errors);
        EXPECT_TRUE(read.isNull());
        EXPECT_EQ(read, SslCertificateAndKey());
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_FALSE(errors.contains("stale line"));
        for (const QString &line : errors)
            EXPECT_FALSE(line.isEmpty() || line.contains('\n'));
        EXPECT_TRUE(errors.join('\n').contains(c.expected)) << errors.join('\n').toStdString();

        // The errors pointer may be null.
        EXPECT_TRUE(SslCertificateFactory::createFromPem(c.certificate, c.key, QByteArray(), nullptr).isNull());
    }
}

// Qt holds no key of this type; a result with a null key must not pass as a
// usable certificate.
TEST(SslCertificateFactory, KeyTypeQtCannotHoldGivesNullResult)
{
    const ToolCertificate tool = makeToolCertificate("ed25519", QString());
    QStringList errors;
    const SslCertificateAndKey read = SslCertificateFactory::createFromPem(tool.certificate, tool.key, QByteArray(), &errors);
    EXPECT_TRUE(read.isNull());
    EXPECT_FALSE(errors.isEmpty());
}
