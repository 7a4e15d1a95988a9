/*
 * Tests the administration handlers for server options: TLS certificate and key, SMTP, push
 * notifications and user self-registration. TLS changes go through setSsl, and the result is
 * checked three ways. The stored properties are read directly, the read-back response shows what a
 * client sees, and a fresh TLS client shows the certificate the listener presents. An encrypted
 * copy of the first test key is produced by running the openssl command-line tool. It lets the
 * tests cover pass-phrase handling. The last test counts engine events to show that storing
 * identical options raises none.
 */
#include "handler_test_support.h"

#include "client_server_protocol/administration_and_options/push_notification_options_request.h"
#include "client_server_protocol/administration_and_options/push_notification_options_response.h"
#include "client_server_protocol/administration_and_options/server_ssl_options_request.h"
#include "client_server_protocol/administration_and_options/server_ssl_options_response.h"
#include "client_server_protocol/administration_and_options/set_push_notification_options_request.h"
#include "client_server_protocol/administration_and_options/set_server_ssl_options_request.h"
#include "client_server_protocol/administration_and_options/set_smtp_server_options_request.h"
#include "client_server_protocol/administration_and_options/set_user_self_registration_options_request.h"
#include "client_server_protocol/administration_and_options/smtp_server_options_request.h"
#include "client_server_protocol/administration_and_options/smtp_server_options_response.h"
#include "client_server_protocol/administration_and_options/user_self_registration_options_request.h"
#include "client_server_protocol/administration_and_options/user_self_registration_options_response.h"
#include "log_capture.h"
#include "network_message_processor/impl/request_handler_factories.h"
#include "persistent_data_entities/server_options/push_notification_options.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"

#include <QtCore/QProcess>

namespace server_option_handlers_test {

using namespace client_server_protocol;

// The first test key encrypted with the pass phrase, by the openssl tool.
QByteArray serverOptionHandlersTestEncryptedKey(const QByteArray &passPhrase)
{
    // Runs "openssl pkey -aes256" with the pass phrase given on the command line; the plain key
    // goes in on stdin and the encrypted PEM comes out on stdout.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("pkey"), QStringLiteral("-aes256"), QStringLiteral("-passout"),
                   QStringLiteral("pass:") + QString::fromLatin1(passPhrase)});
    EXPECT_TRUE(openssl.waitForStarted(30000)) << openssl.errorString().toStdString();
    openssl.write(server_test_certificates::kFirstKey);
    // Closing stdin gives openssl end of input; without it, waitForFinished would time out.
    openssl.closeWriteChannel();
    EXPECT_TRUE(openssl.waitForFinished(30000));
    const QByteArray key = openssl.readAllStandardOutput();
    // Failures here are non-fatal, so a missing tool yields an empty key and later checks report
    // the error.
    EXPECT_TRUE(key.contains("ENCRYPTED PRIVATE KEY")) << key.toStdString();
    return key;
}

class ServerOptionHandlersTest : public handler_test::HandlerFixture
{
protected:
    static constexpr qint64 kAdmin = 3;

    void SetUp() override
    {
        HandlerFixture::SetUp();
        createUser(kAdmin, QStringLiteral("carol"), QStringLiteral("pw"), UserStatus::Active, true);
    }

    // Reads the persisted options directly, so it sees the stored pass phrase that responses leave
    // blank.
    ServerSslOptions storedSslOptions() { return properties()->serverSslOptions(); }

    QString setSsl(const ServerSslOptions &options, bool changePassPhrase)
    {
        const auto response = ask<Response>(SetServerSslOptionsRequest(9, options, changePassPhrase), kAdmin);
        // An empty text means success. The "no response" fallback is non-empty, so callers
        // asserting emptiness fail on it.
        return response ? response->error().errorText() : QStringLiteral("no response");
    }

    // The certificate a new TLS client sees.
    QSslCertificate presentedCertificate()
    {
        QSslSocket *client = connectTlsClient();
        return client->peerCertificate();
    }
};

TEST_F(ServerOptionHandlersTest, ThePassPhraseNeverComesBackAndAnUnsetChangeFlagKeepsIt)
{
    // The leading false leaves the texts unchecked, so arbitrary strings are accepted and stored.
    ASSERT_TRUE(setSsl(ServerSslOptions(false, "any text", "any key", "secret-1"), true).isEmpty());
    EXPECT_EQ(storedSslOptions().privateKeyPassword(), QStringLiteral("secret-1"));
    const auto read = ask<ServerSslOptionsResponse>(ServerSslOptionsRequest(10), kAdmin);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->serverSslOptions().caCertificateInPem(), QStringLiteral("any text"));
    EXPECT_EQ(read->serverSslOptions().caCertificatePrivateKey(), QStringLiteral("any key"));
    EXPECT_TRUE(read->serverSslOptions().privateKeyPassword().isEmpty());

    // With the change flag false, the supplied "ignored" pass phrase is dropped. The stored
    // "secret-1" stays, while the other fields are replaced.
    ASSERT_TRUE(setSsl(ServerSslOptions(false, "other text", "other key", "ignored"), false).isEmpty());
    EXPECT_EQ(storedSslOptions().privateKeyPassword(), QStringLiteral("secret-1"));
    EXPECT_EQ(storedSslOptions().caCertificateInPem(), QStringLiteral("other text"));
    // Unchecked texts leave the self-signed certificate in place.
    EXPECT_EQ(presentedCertificate(), server_test::firstCertificate());
}

TEST_F(ServerOptionHandlersTest, RefusedTlsOptionsStoreNothing)
{
    const QByteArray passPhrase = "right-pass";
    const QString encryptedKey = QString::fromLatin1(serverOptionHandlersTestEncryptedKey(passPhrase));
    const QString first = QString::fromLatin1(server_test_certificates::kFirstCertificate);
    const QString secondKey = QString::fromLatin1(server_test_certificates::kSecondKey);
    // Known stored options, so each refused case can be checked to leave them byte-for-byte
    // unchanged.
    properties()->setServerSslOptions(ServerSslOptions(false, "kept", "kept", "kept-pass"));

    struct Case
    {
        const char *label;
        ServerSslOptions options;
        bool changePassPhrase;
        QString expectedError; // empty: any non-empty text that is not the pass phrase
    };
    const QList<Case> cases = {
        {"empty certificate", ServerSslOptions(true, "", secondKey, ""), true, "SSL Certificate is empty"},
        {"empty key", ServerSslOptions(true, first, "", ""), true, "SSL Private Key is empty"},
        {"wrong pass phrase", ServerSslOptions(true, first, encryptedKey, "wrong-pass"), true, QString()},
        {"stored pass phrase is wrong", ServerSslOptions(true, first, encryptedKey, QString::fromLatin1(passPhrase)),
         false, QString()},
        {"unreadable certificate", ServerSslOptions(true, "garbage", secondKey, ""), true, QString()},
        {"key of another certificate", ServerSslOptions(true, first, secondKey, ""), true,
         "SSL Private Key does not belong to the SSL Certificate"},
    };
    // Collects log output from every refused attempt, so the loop below can check that no pass
    // phrase was logged.
    LogCapture log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString error = setSsl(c.options, c.changePassPhrase);
        if (c.expectedError.isEmpty()) {
            EXPECT_FALSE(error.isEmpty());
            // Because "right-pass" itself contains "pass", this check reduces to the error text
            // not containing the right pass phrase.
            EXPECT_FALSE(error.contains(QStringLiteral("pass")) && error.contains(QString::fromLatin1(passPhrase)));
        } else {
            EXPECT_EQ(error, c.expectedError);
        }
        // Every refusal, whatever its cause, must leave the stored options untouched.
        EXPECT_EQ(storedSslOptions().toByteArray(), ServerSslOptions(false, "kept", "kept", "kept-pass").toByteArray());
    }
    for (const QString &line : log.messages()) {
        EXPECT_FALSE(line.contains(QString::fromLatin1(passPhrase)));
        EXPECT_FALSE(line.contains(QStringLiteral("wrong-pass")));
        EXPECT_FALSE(line.contains(QStringLiteral("kept-pass")));
    }
    // The listener still presents the certificate it started with, so no refused case switched it.
    EXPECT_EQ(presentedCertificate(), server_test::firstCertificate());
}

TEST_F(ServerOptionHandlersTest, AValidEncryptedPairSwitchesTheListenerOnTheSamePortBeforeTheAnswer)
{
    const quint16 portBefore = port();
    const QString encryptedKey = QString::fromLatin1(serverOptionHandlersTestEncryptedKey("right-pass"));
    // The first pair is the self-signed one; the administrator's pair is the
    // first certificate with its key encrypted, so switch to the second first.
    ASSERT_TRUE(setSsl(ServerSslOptions(true, QString::fromLatin1(server_test_certificates::kSecondCertificate),
                                        QString::fromLatin1(server_test_certificates::kSecondKey), ""),
                       true)
                    .isEmpty());
    // The certificate manager holds the new certificate once the answer arrives, and the port has
    // not changed.
    EXPECT_EQ(m_server->sslCertificateManager()->sslCertificate().certificate(), server_test::secondCertificate());
    EXPECT_EQ(port(), portBefore);
    // A new TLS connection already gets the new certificate, so the listener was switched before
    // the response was sent.
    EXPECT_EQ(presentedCertificate(), server_test::secondCertificate());

    ASSERT_TRUE(setSsl(ServerSslOptions(true, QString::fromLatin1(server_test_certificates::kFirstCertificate),
                                        encryptedKey, "right-pass"),
                       true)
                    .isEmpty());
    EXPECT_EQ(m_server->sslCertificateManager()->sslCertificate().certificate(), server_test::firstCertificate());
    EXPECT_EQ(port(), portBefore);
    EXPECT_EQ(presentedCertificate(), server_test::firstCertificate());
}

TEST_F(ServerOptionHandlersTest, ACloudServerRefusesEveryTlsChange)
{
    // A separate server with its settings flag set to true. Port 0 lets the system choose, so it
    // does not clash with the fixture's server.
    KestroServer cloudServer(KestroServerSettings(HostPort("127.0.0.1", 0), true, m_dir.filePath("attachments"), 3600, 7200),
                             m_engine.get(), nullptr);
    const ServerSslOptions before = storedSslOptions();
    for (const bool use : {true, false}) {
        SCOPED_TRACE(use);
        // Built directly with the factory, because ask would route the request to the fixture's
        // own server.
        RequestHandler *handler = network_message_processor_impl::createPostLoginRequestHandler(
            SetServerSslOptionsRequest(11, ServerSslOptions(use, "c", "k", "p"), true), kAdmin, QByteArray(32, 's'),
            &cloudServer, QByteArray());
        const auto response = run(handler);
        ASSERT_TRUE(response);
        // Both an enabling and a disabling request are refused with the same text, and neither
        // changes the stored options.
        EXPECT_EQ(response->error().errorText(), QStringLiteral("Setting SSL options on a cloud server doesn't make sense"));
        EXPECT_EQ(storedSslOptions().toByteArray(), before.toByteArray());
    }
}

TEST_F(ServerOptionHandlersTest, OtherOptionsRoundTripAndEqualOptionsAnnounceNothing)
{
    const SmtpServerOptions smtp(QStringLiteral("mail.example.org"), 587, QStringLiteral("mailer"),
                                 QStringLiteral("smtp-secret"), QStringLiteral("kestro@example.org"),
                                 QStringLiteral("Kestro"), false, true);
    ASSERT_TRUE(ask<Response>(SetSmtpServerOptionsRequest(20, smtp), kAdmin));
    const auto readSmtp = ask<SmtpServerOptionsResponse>(SmtpServerOptionsRequest(21), kAdmin);
    ASSERT_TRUE(readSmtp);
    EXPECT_EQ(readSmtp->smtpServerOptions().toByteArray(), smtp.toByteArray());
    // Unlike the TLS pass phrase, the SMTP password is returned in the read-back response.
    EXPECT_EQ(readSmtp->smtpServerOptions().password(), QStringLiteral("smtp-secret"));

    ASSERT_TRUE(ask<Response>(SetPushNotificationOptionsRequest(22, PushNotificationOptions(true)), kAdmin));
    const auto readPush = ask<PushNotificationOptionsResponse>(PushNotificationOptionsRequest(23), kAdmin);
    ASSERT_TRUE(readPush);
    EXPECT_TRUE(readPush->pushNotificationOptions().isPushNotificationsEnabled());

    const UserSelfRegistrationOptions selfRegistration(true, true);
    ASSERT_TRUE(ask<Response>(SetUserSelfRegistrationOptionsRequest(24, selfRegistration), kAdmin));
    const auto readSelf = ask<UserSelfRegistrationOptionsResponse>(UserSelfRegistrationOptionsRequest(25), kAdmin);
    ASSERT_TRUE(readSelf);
    EXPECT_EQ(readSelf->userSelfRegistrationOptions().toByteArray(), selfRegistration.toByteArray());

    int engineEvents = 0;
    const QMetaObject::Connection counter =
        QObject::connect(m_engine.get(), &Engine::engineEvent, [&engineEvents] { ++engineEvents; });
    const auto again = ask<Response>(SetSmtpServerOptionsRequest(26, smtp), kAdmin);
    // Disconnected before the assertions, so the lambda cannot touch the local counter after it
    // goes out of scope.
    QObject::disconnect(counter);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->error().errorCode(), ResponseErrorCode::NoError);
    // Storing options equal to the current ones succeeds without raising any engine event.
    EXPECT_EQ(engineEvents, 0);
}

} // namespace server_option_handlers_test
