/*
 * Checks the handlers that send a test push notification and a test email for an admin account.
 * The push tests replace the server's sender with RecordingPushNotificationSender. They log in
 * sessions with and without device tokens, then compare the immediate sends against the requested
 * target. Each mail test starts an SmtpTestServer in one TLS mode and, once it listens, stores
 * SMTP options pointing at its port. It then sends the test mail request and checks both the error
 * text answered to the client and the commands and DATA the server saw.
 */
#include "handler_test_support.h"

#include "client_server_protocol/administration_and_options/send_test_email_request.h"
#include "client_server_protocol/administration_and_options/send_test_email_response.h"
#include "client_server_protocol/administration_and_options/test_push_notification_request.h"
#include "push_notification_sender/push_notification_sender.h"
#include "push_notification_sender/text_message_push_notification.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"
#include "smtp_test_server.h"

namespace test_push_and_mail_handlers_test {

using namespace client_server_protocol;

// Records what it is asked to send; nothing else reaches a push service.
class RecordingPushNotificationSender : public PushNotificationSender
{
public:
    using PushNotificationSender::PushNotificationSender;

    // Queued sends only raise m_queuedCount; the first test asserts it stays zero, so test pushes
    // must take the immediate path.
    void sendTextMessagePushNotification(const TextMessagePushNotification &) override { ++m_queuedCount; }
    void sendTextMessagePushNotificationNow(const TextMessagePushNotification &notification) override
    {
        // Immediate sends are kept whole so every payload field can be checked afterwards.
        m_sentNow.append(notification);
    }
    void sendCallPushNotification(const CallPushNotification &) override { ++m_queuedCount; }
    void sendNudgePushNotification(const NudgePushNotification &) override { ++m_queuedCount; }
    void dropHeldPushNotifications(qint64, const QString &) override { }

    // Cleared by the test before each case, so a case sees only its own sends.
    QList<TextMessagePushNotification> m_sentNow;
    int m_queuedCount = 0;
};

class TestPushHandlerTest : public handler_test::HandlerFixture
{
protected:
    // The user created with the extra trailing true flag; every request in this suite is asked as
    // this id.
    static constexpr qint64 kAdmin = 3;

    void SetUp() override
    {
        HandlerFixture::SetUp();
        createUser(2, QStringLiteral("bob"), QStringLiteral("bob-pw"));
        createUser(kAdmin, QStringLiteral("carol"), QStringLiteral("carol-pw"), UserStatus::Active, true);
        // Installed after both users exist, so every test starts with the recording sender in
        // place.
        m_sender = new RecordingPushNotificationSender(m_server.get());
        m_server->setPushNotificationSender(m_sender);
    }

    RecordingPushNotificationSender *m_sender = nullptr;
};

TEST_F(TestPushHandlerTest, ReachesTheSessionsWithADeviceTokenOfTheRequesterOrOfEveryone)
{
    // The last string is the device token that sends to this session are expected to carry.
    loggedInClient(QStringLiteral("carol"), QStringLiteral("carol-pw"), ClientType::Android, QStringLiteral("carol-a"));
    loggedInClient(QStringLiteral("carol"), QStringLiteral("carol-pw"), ClientType::iOS, QStringLiteral("carol-i"));
    // A session with no device token: it must appear in no case.
    loggedInClient(QStringLiteral("carol"), QStringLiteral("carol-pw"), ClientType::Windows);
    loggedInClient(QStringLiteral("bob"), QStringLiteral("bob-pw"), ClientType::Android, QStringLiteral("bob-a"));
    const QByteArray serverId = m_engine->serverPropertyEngine()->serverId();

    struct Case
    {
        const char *label;
        qint32 target;
        QStringList tokens;
    };
    // Target 0 reaches only the requester's sessions that have a token. 1, and any other value
    // such as 7, reach every user's, so bob-a joins carol's two tokens.
    const QList<Case> cases = {
        {"sender only", 0, {"carol-a", "carol-i"}},
        {"all users", 1, {"bob-a", "carol-a", "carol-i"}},
        {"any other value means all", 7, {"bob-a", "carol-a", "carol-i"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        m_sender->m_sentNow.clear();
        // The first argument is the request id, the second the target checked by the case.
        const auto response = ask<Response>(TestPushNotificationRequest(1, c.target), kAdmin);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error().errorCode(), ResponseErrorCode::NoError);
        QStringList tokens;
        for (const TextMessagePushNotification &sent : m_sender->m_sentNow) {
            tokens.append(sent.m_deviceToken);
            EXPECT_EQ(sent.m_title, QStringLiteral("Test Notification"));
            EXPECT_EQ(sent.m_body, QStringLiteral("This is test push notification"));
            EXPECT_EQ(sent.m_badge, 0);
            EXPECT_EQ(sent.m_serverId, serverId);
            EXPECT_EQ(sent.m_userId, -1);
            EXPECT_EQ(sent.m_roomId, -1);
            EXPECT_EQ(sent.m_textMessageId, -1);
            // The client type follows the token: carol-i ends in 'i' and is iOS, while carol-a and
            // bob-a are Android.
            EXPECT_EQ(sent.m_clientType, sent.m_deviceToken.endsWith(u'i') ? ClientType::iOS : ClientType::Android);
        }
        // Sorted so the comparison ignores the order in which sessions were visited; the expected
        // lists are written sorted.
        tokens.sort();
        EXPECT_EQ(tokens, c.tokens);
    }
    // No case may go through any queued send path.
    EXPECT_EQ(m_sender->m_queuedCount, 0);
}

TEST_F(TestPushHandlerTest, AnswersWithoutErrorWhenNothingCanBeSent)
{
    // With no sender installed at all, the handler still answers NoError.
    m_server->setPushNotificationSender(nullptr);
    const auto withoutSender = ask<Response>(TestPushNotificationRequest(2, 1), kAdmin);
    ASSERT_TRUE(withoutSender);
    EXPECT_EQ(withoutSender->error().errorCode(), ResponseErrorCode::NoError);
    m_server->setPushNotificationSender(m_sender);
    // Target 0 while the requester has no logged-in session: still NoError, and nothing is sent.
    const auto withoutSessions = ask<Response>(TestPushNotificationRequest(3, 0), kAdmin);
    ASSERT_TRUE(withoutSessions);
    EXPECT_EQ(withoutSessions->error().errorCode(), ResponseErrorCode::NoError);
    EXPECT_TRUE(m_sender->m_sentNow.isEmpty());
}

class TestMailHandlerTest : public handler_test::HandlerFixture
{
protected:
    static constexpr qint64 kAdmin = 3;

    // Runs once before any test of this suite, ahead of every TLS handshake with the test server.
    static void SetUpTestSuite() { SmtpTestServer::trustTestCa(); }

    // Options point at the local server with user mailer. useSmtps selects TLS from the start of
    // the connection, and allowUnencrypted is the stored permission for unencrypted connections.
    void setSmtpOptions(quint16 port, const QString &password, bool useSmtps = false, bool allowUnencrypted = false)
    {
        properties()->setSmtpServerOptions(SmtpServerOptions(
            QStringLiteral("localhost"), port, QStringLiteral("mailer"), password, QStringLiteral("kestro@example.org"),
            QStringLiteral("Kestro Server"), useSmtps, allowUnencrypted));
    }

    QString sendTestMail(const QString &recipient)
    {
        const auto response = ask<SendTestEmailResponse>(SendTestEmailRequest(5, recipient), kAdmin);
        // An empty text means the mail was delivered; a missing answer becomes a non-empty text,
        // so it can never pass as success.
        return response ? response->errorText() : QStringLiteral("no response");
    }

    static QStringList smtpCredentials()
    {
        // Arguments telling the test server which user and password to accept; a test that stores
        // a different password gets an authentication failure.
        return {QStringLiteral("--user"), QStringLiteral("mailer"), QStringLiteral("--password"), QStringLiteral("mail-secret")};
    }
};

TEST_F(TestMailHandlerTest, ADeliveredMailAnswersAnEmptyTextAfterTheExchange)
{
    // In StartTls mode the client must upgrade the plain connection, which the check on the
    // STARTTLS command confirms.
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, smtpCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    setSmtpOptions(server.port(), QStringLiteral("mail-secret"));
    EXPECT_EQ(sendTestMail(QStringLiteral("admin@example.org")), QString());
    // The answer came after the whole exchange.
    const QList<SmtpTestServer::Event> data = server.dataEvents();
    ASSERT_EQ(data.size(), 1);
    const QString content = QString::fromUtf8(data.first().content);
    // Builds a UTF-8 base64 encoded word as used in MIME headers, the form the Subject text and
    // the From and To display names are expected in.
    const auto encoded = [](const char *text) {
        return QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(QByteArray(text).toBase64()) + QStringLiteral("?=");
    };
    EXPECT_TRUE(content.contains(QStringLiteral("Subject: ") + encoded("Test Email from Kestro server"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("From: ") + encoded("Kestro Server") + QStringLiteral(" <kestro@example.org>")));
    EXPECT_TRUE(content.contains(QStringLiteral("To: ") + encoded("admin@example.org") + QStringLiteral(" <admin@example.org>")));
    EXPECT_TRUE(content.contains(QStringLiteral("If you receive this message, it means that SMTP for Kestro server "
                                                "settings are correct.")));
    EXPECT_TRUE(server.commands().contains(QStringLiteral("STARTTLS")));
}

TEST_F(TestMailHandlerTest, StoredSmtpsModeIsUsed)
{
    SmtpTestServer server(SmtpTestServer::Tls::Smtps, smtpCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    // useSmtps is true to match the Smtps server; a single DATA event shows the mail went through.
    setSmtpOptions(server.port(), QStringLiteral("mail-secret"), true);
    EXPECT_EQ(sendTestMail(QStringLiteral("admin@example.org")), QString());
    EXPECT_EQ(server.dataEvents().size(), 1);
}

TEST_F(TestMailHandlerTest, FailuresAnswerTheClientsText)
{
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, smtpCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    // This password differs from the one in smtpCredentials, so AUTH fails and no DATA follows.
    setSmtpOptions(server.port(), QStringLiteral("wrong-secret"));
    EXPECT_EQ(sendTestMail(QStringLiteral("admin@example.org")), QStringLiteral("Authentication to SMTP server failed"));
    EXPECT_TRUE(server.dataEvents().isEmpty());

    // A recipient that could inject into an SMTP command is refused before any connection.
    EXPECT_EQ(sendTestMail(QStringLiteral("a@b.org>\r\nRCPT TO:<x@y.org")), QStringLiteral("SmtpClient::send failed"));
}

// A server without STARTTLS never sees the password or the mail, whatever the
// stored option on unencrypted connections says, and the client learns of it.
TEST_F(TestMailHandlerTest, NoPasswordOrMailGoesOverAPlainConnection)
{
    for (const bool allowUnencrypted : {false, true}) {
        SCOPED_TRACE(allowUnencrypted ? "unencrypted allowed" : "unencrypted refused");
        // --allow-plain-auth lets the server take AUTH without TLS, so only the client's own
        // refusal keeps the password off the connection.
        SmtpTestServer server(SmtpTestServer::Tls::None, smtpCredentials() << QStringLiteral("--allow-plain-auth"));
        ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
        setSmtpOptions(server.port(), QStringLiteral("mail-secret"), false, allowUnencrypted);
        // Both stored settings end the same way: a connection failure text, not a delivery.
        EXPECT_EQ(sendTestMail(QStringLiteral("admin@example.org")),
                  QStringLiteral("Connection to SMTP server failed"));
        // The greeting and EHLO only: no AUTH, no mail.
        EXPECT_EQ(server.commands(), QStringList{QStringLiteral("EHLO localhost")});
        EXPECT_TRUE(server.dataEvents().isEmpty());
    }
}

} // namespace test_push_and_mail_handlers_test
