/*
 * Checks which certificate and key the SslCertificateManager serves. Options set by an
 * administrator win when they can be loaded, and otherwise the stored self-signed pair is used. A
 * stored pair whose key does not match is replaced by a newly generated RSA-4096 pair, which is
 * saved to the properties and read back by the next server. The last step runs the openssl
 * command-line tool against a live listener to see what a TLS client is actually shown.
 */
#include "server_test_support.h"

#include "log_capture.h"
#include "qtaux/qtaux_core/values/host_port.h"

#include <QtCore/QProcess>
#include <QtTest/QSignalSpy>

namespace ssl_certificate_manager_test {

using server_test::firstCertificate;
using server_test::firstPairAsSelfSigned;
using server_test::secondCertificate;

class SslCertificateManagerTest : public server_test::EngineFixture
{
protected:
    // The leading true marks the options as switched on; the certificate and key PEM texts arrive
    // as Latin-1 C strings, and the pass phrase is empty unless given.
    ServerSslOptions adminOptions(const char *certificate, const char *key, const QString &passPhrase = {})
    {
        return ServerSslOptions(true, QString::fromLatin1(certificate), QString::fromLatin1(key), passPhrase);
    }
};

TEST_F(SslCertificateManagerTest, AdministratorOptionsAreUsedWhenReadableElseTheSelfSignedPair)
{
    // The fallback pair must be stored before the server is built, because the manager reads it
    // when the server is constructed.
    properties()->setSelfSignedSslCertificateOptions(firstPairAsSelfSigned());
    KestroServer server(KestroServerSettings(HostPort("127.0.0.1", 0), false, QString(), 1, 1), m_engine.get(),
                        nullptr);
    SslCertificateManager *manager = server.sslCertificateManager();
    ASSERT_EQ(manager->sslCertificate().certificate(), firstCertificate());
    // The spy is cleared at the start of each case, so each case's expected change count covers
    // only its own options.
    QSignalSpy changed(manager, &SslCertificateManager::changed);

    using namespace server_test_certificates;
    struct Case
    {
        const char *name;
        ServerSslOptions options;
        QSslCertificate expected;
        int changes;
        const char *criticalLine;
    };
    // The cases run in order and each one starts where the previous one left off. The second case
    // expects no change because the second certificate is already in use. Switching off emits one
    // change back to the first certificate. Bad PEM and a foreign key emit nothing, since the
    // fallback is already active.
    const QList<Case> cases = {
        {"valid administrator pair", adminOptions(kSecondCertificate, kSecondKey), secondCertificate(), 1, nullptr},
        {"the same pair with another pass phrase text", adminOptions(kSecondCertificate, kSecondKey, "unused"),
         secondCertificate(), 0, nullptr},
        {"switched off", ServerSslOptions(false, kSecondCertificate, kSecondKey, {}), firstCertificate(), 1, nullptr},
        {"bad PEM", adminOptions("not a certificate", kSecondKey), firstCertificate(), 0,
         "Cannot create SSL certificate from ServerSslOptions"},
        {"key of another certificate", adminOptions(kSecondCertificate, kFirstKey), firstCertificate(), 0,
         "Cannot create SSL certificate from ServerSslOptions"},
        {"off with other texts: the pair in use again", ServerSslOptions(false, "x", "y", "z"), firstCertificate(),
         0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        changed.clear();
        // The spy is read right after this call, so the manager has to react synchronously inside
        // setServerSslOptions.
        properties()->setServerSslOptions(c.options);
        EXPECT_EQ(changed.size(), c.changes);
        EXPECT_EQ(manager->sslCertificate().certificate(), c.expected);
        // No case may leave the manager without a pair; a rejected option always falls back to the
        // self-signed one.
        EXPECT_FALSE(manager->sslCertificate().isNull());
        if (c.criticalLine) {
            EXPECT_TRUE(log.contains(QtCriticalMsg, c.criticalLine));
        }
        // The options stay stored as given.
        EXPECT_EQ(properties()->serverSslOptions().caCertificateInPem(), c.options.caCertificateInPem());
    }
}

TEST_F(SslCertificateManagerTest, StoredPairWithAForeignKeyIsReplacedByANewSelfSignedPair)
{
    // Also covers the first start: the new RSA-4096 pair is stored as property
    // 12 and the next start reads it back.
    properties()->setSelfSignedSslCertificateOptions(SelfSignedSslCertificateOptions(
        QByteArray(server_test_certificates::kFirstCertificate), QByteArray(server_test_certificates::kSecondKey)));
    LogCapture log;
    SslCertificateAndKey created;
    {
        KestroServer server(KestroServerSettings(HostPort("127.0.0.1", 0), false, QString(), 1, 1), m_engine.get(),
                            nullptr);
        created = server.sslCertificateManager()->sslCertificate();
    }
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Invalid self-signed SSL certificate from local storage. Creating new one."));
    EXPECT_TRUE(log.contains(QtDebugMsg, "A new self-signed SSL certificate created successfully."));
    ASSERT_FALSE(created.isNull());
    EXPECT_NE(created.certificate(), firstCertificate());
    // The key length is in bits.
    EXPECT_EQ(created.key().length(), 4096);
    // The generated pair is saved back, so the stored PEM must equal the certificate in use.
    EXPECT_EQ(properties()->selfSignedSslCertificateOptions().caCertificateInPem(), created.certificate().toPem());

    log.clear();
    KestroServer second(KestroServerSettings(HostPort("127.0.0.1", 0), false, QString(), 1, 1), m_engine.get(),
                        nullptr);
    // The second server must get the identical pair, which shows it was read back rather than
    // generated again.
    EXPECT_EQ(second.sslCertificateManager()->sslCertificate(), created);
    EXPECT_TRUE(log.contains("The saved self-signed SSL certificate successfully read from local storage."));
    EXPECT_FALSE(log.contains("Creating a new self-signed SSL certificate..."));

    // What a TLS client is shown: the RSA-4096 key and a SHA-384 signature.
    second.restartTcpUdpListeners();
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start("openssl", {"s_client", "-connect", QStringLiteral("127.0.0.1:%1").arg(second.listeningHostPort().port())});
    ASSERT_TRUE(client.waitForStarted(30000));
    // With its standard input closed, s_client ends after the handshake instead of waiting for
    // input to send.
    client.closeWriteChannel();
    QByteArray output;
    // Output is collected while waiting and once more after exit, so nothing written just before
    // the process stops is lost.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            output += client.readAll();
            return client.state() == QProcess::NotRunning;
        },
        30000));
    output += client.readAll();
    EXPECT_TRUE(output.contains("Server public key is 4096 bit")) << output.toStdString();
    const int begin = output.indexOf("-----BEGIN CERTIFICATE-----");
    ASSERT_GE(begin, 0) << output.toStdString();
    // Parsing starts at the first PEM marker in s_client's output, which holds the server
    // certificate.
    const QSslCertificate shown(output.mid(begin), QSsl::Pem);
    EXPECT_EQ(shown, created.certificate());
    QProcess x509;
    // x509 reads the PEM from its standard input and prints it as text, which is checked for the
    // signature algorithm and the key size.
    x509.start("openssl", {"x509", "-noout", "-text"});
    ASSERT_TRUE(x509.waitForStarted(30000));
    x509.write(shown.toPem());
    x509.closeWriteChannel();
    ASSERT_TRUE(x509.waitForFinished(60000));
    const QByteArray text = x509.readAll();
    EXPECT_TRUE(text.contains("sha384WithRSAEncryption")) << text.toStdString();
    EXPECT_TRUE(text.contains("Public-Key: (4096 bit)")) << text.toStdString();
}

} // namespace ssl_certificate_manager_test
