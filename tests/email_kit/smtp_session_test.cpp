/*
 * End-to-end session tests of the SMTP client. They run against SmtpTestServer, which records
 * commands, TLS state, connections and data, and against ScriptedSmtpPeer for replies that server
 * does not give. They cover the command order of STARTTLS, implicit TLS and plain sessions, and
 * how the AUTH mechanism is chosen. They also cover failures that end every queued mail with one
 * error, with or without reconnecting, plus recovery after a dropped session, multi-line replies
 * and reply timeouts. Each test checks the tag and error of every send through FinishedMails, and
 * several scan the captured log for any form of the password.
 */
#include "smtp_client_test_support.h"
#include "email_kit_test_printers.h"
#include "smtp_test_server.h"

#include "email_kit/impl/smtp_socket_error.h"

#include "log_capture.h"

#include <QtCore/QElapsedTimer>

#include <gtest/gtest.h>

namespace {

const QString SessionUser = QStringLiteral("user");
const QString SessionPassword = QStringLiteral("s3cret pässword");

// Builds a localhost config with the shared user. By default encryption is required, and the
// password matches the credentials given to the server.
SmtpClientConfig sessionConfig(int mode, quint16 port, bool isUnencryptedAllowed = false,
                               const QString &password = SessionPassword)
{
    return SmtpClientConfig(mode, QStringLiteral("localhost"), port, SessionUser, password, isUnencryptedAllowed);
}

// AUTH PLAIN carries Base64 of NUL, user, NUL, password, with an empty authorisation identity;
// tests compare the client's command with this line.
QString authPlainLine()
{
    return QStringLiteral("AUTH PLAIN ")
           + QString::fromLatin1(('\0' + SessionUser.toUtf8() + '\0' + SessionPassword.toUtf8()).toBase64());
}

// Command-line arguments telling the test server which credentials to accept.
QStringList serverCredentials()
{
    return {QStringLiteral("--user"), SessionUser, QStringLiteral("--password"), SessionPassword};
}

// No log line may carry the password or any Base64 form of it.
void expectNoSecretInLog(const LogCapture &log)
{
    // mid(11) drops the 11 characters of AUTH PLAIN and its space, leaving only the Base64
    // payload.
    const QString plainBase64 = authPlainLine().mid(11);
    for (const QString &message : log.messages()) {
        EXPECT_FALSE(message.contains(SessionPassword)) << message.toStdString();
        EXPECT_FALSE(message.contains(plainBase64)) << message.toStdString();
        EXPECT_FALSE(message.contains(QString::fromLatin1(SessionPassword.toUtf8().toBase64())))
            << message.toStdString();
    }
}


} // namespace

class SmtpSession : public testing::Test
{
protected:
    // Runs once before the first test of the suite, so every test below shares its effect.
    static void SetUpTestSuite() { SmtpTestServer::trustTestCa(); }
};

TEST_F(SmtpSession, StartTlsThenAuthPlainThenMailThenQuitOnDestruction)
{
    LogCapture log;
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, serverCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();

    SmtpClientPointer client = createSmtpClient(sessionConfig(SmtpClientConfig::Smtp, server.port()));
    FinishedMails finished(client.get());
    // Sent before the session exists: it waits in the queue.
    ASSERT_TRUE(client->send(makeTestMail(QStringLiteral("to@mail.test")), "tag-1"));
    ASSERT_TRUE(finished.waitForCount(1));
    EXPECT_EQ(finished.mails(), (QList<FinishedMail>{{"tag-1", SmtpClientError::NoError}}));

    // EHLO is sent twice, once before STARTTLS and again after TLS is up; AUTH follows only the
    // second one.
    const QStringList expected{"EHLO localhost", "STARTTLS",  "EHLO localhost",
                               authPlainLine(),  "MAIL FROM: <from@mail.test>", "RCPT TO: <to@mail.test>",
                               "DATA"};
    EXPECT_EQ(server.commands(), expected);
    QList<bool> tls;
    for (const SmtpTestServer::Event &event : server.events()) {
        if (event.event == QLatin1String("command"))
            tls.append(event.tls);
    }
    // The first EHLO and STARTTLS travel in clear; every later command, the AUTH line included, is
    // inside TLS.
    EXPECT_EQ(tls, (QList<bool>{false, false, true, true, true, true, true}));
    EXPECT_TRUE(log.contains(QtInfoMsg, "Connecting to: localhost:" + QString::number(server.port())));
    EXPECT_TRUE(log.contains(QtInfoMsg, "SMTP session ready.."));

    // Destroying the client is what sends QUIT, and the server then sees the one disconnect.
    client.reset();
    ASSERT_TRUE(server.waitForCommand("QUIT"));
    // QUIT is the only command added after the mail.
    EXPECT_EQ(server.commands().size(), expected.size() + 1);
    EXPECT_TRUE(server.waitFor([&] { return server.disconnectionCount() == 1; }));
    EXPECT_TRUE(log.contains(QtInfoMsg, "Connection closed: localhost:" + QString::number(server.port())));
    expectNoSecretInLog(log);
}

TEST_F(SmtpSession, AuthMechanismFollowsTheEhloReply)
{
    const QString userBase64 = QString::fromLatin1(SessionUser.toUtf8().toBase64());
    const QString passwordBase64 = QString::fromLatin1(SessionPassword.toUtf8().toBase64());
    // The mechanism follows the EHLO AUTH list. PLAIN is used when listed, even in lower case;
    // LOGIN is used otherwise, including when no AUTH line appears. LOGIN sends user and password
    // as separate Base64 lines.
    const struct
    {
        const char *name;
        QStringList serverArguments;
        QStringList authLines;
    } cases[] = {
        {"PlainNotOffered", {"--mechanisms", "LOGIN"}, {"AUTH LOGIN", userBase64, passwordBase64}},
        {"LowerCaseList", {"--auth-lowercase"}, {authPlainLine()}},
        {"NoAuthLine", {"--hide-auth"}, {"AUTH LOGIN", userBase64, passwordBase64}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SmtpTestServer server(SmtpTestServer::Tls::StartTls, serverCredentials() + c.serverArguments);
        ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
        SmtpClientPointer client = createSmtpClient(sessionConfig(SmtpClientConfig::Smtp, server.port()));
        FinishedMails finished(client.get());
        client->send(makeTestMail(QStringLiteral("to@mail.test")), "t");
        ASSERT_TRUE(finished.waitForCount(1));
        EXPECT_EQ(finished.mails().first().error, SmtpClientError::NoError);
        // Commands 0 to 2 are EHLO, STARTTLS and EHLO, so the auth lines start at index 3.
        EXPECT_EQ(server.commands().mid(3, c.authLines.size()), c.authLines);
        expectNoSecretInLog(log);
    }
}

TEST_F(SmtpSession, SmtpsSpeaksTlsFromTheFirstByte)
{
    SmtpTestServer server(SmtpTestServer::Tls::Smtps, serverCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    SmtpClientPointer client = createSmtpClient(sessionConfig(SmtpClientConfig::Smtps, server.port()));
    FinishedMails finished(client.get());
    client->send(makeTestMail(QStringLiteral("to@mail.test")), "t");
    ASSERT_TRUE(finished.waitForCount(1));
    EXPECT_EQ(finished.mails().first().error, SmtpClientError::NoError);
    // With implicit TLS there is no STARTTLS and only one EHLO, so AUTH is the second command.
    EXPECT_EQ(server.commands().mid(0, 2), (QStringList{"EHLO localhost", authPlainLine()}));
    for (const SmtpTestServer::Event &event : server.events()) {
        if (event.event == QLatin1String("command")) {
            EXPECT_TRUE(event.tls) << event.line.toStdString();
        }
    }
}

TEST_F(SmtpSession, PlainSessionAuthenticatesWhenUnencryptedIsAllowed)
{
    // The server is told to allow AUTH without TLS, and the config's last flag lets the client
    // send it.
    SmtpTestServer server(SmtpTestServer::Tls::None, serverCredentials() << "--allow-plain-auth");
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    SmtpClientPointer client = createSmtpClient(sessionConfig(SmtpClientConfig::Smtp, server.port(), true));
    FinishedMails finished(client.get());
    client->send(makeTestMail(QStringLiteral("to@mail.test")), "t");
    ASSERT_TRUE(finished.waitForCount(1));
    EXPECT_EQ(finished.mails().first().error, SmtpClientError::NoError);
    EXPECT_EQ(server.commands().mid(0, 2), (QStringList{"EHLO localhost", authPlainLine()}));
}

TEST_F(SmtpSession, MissingStartTlsWhileRequiredFailsWithoutReconnecting)
{
    LogCapture log;
    SmtpTestServer server(SmtpTestServer::Tls::None, serverCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    SmtpClientPointer client = createSmtpClient(sessionConfig(SmtpClientConfig::Smtp, server.port()));
    FinishedMails finished(client.get());
    client->send(makeTestMail(QStringLiteral("to@mail.test")), "a");
    client->send(makeTestMail(QStringLiteral("to@mail.test")), "b");
    ASSERT_TRUE(finished.waitForCount(2));
    EXPECT_EQ(finished.mails(), (QList<FinishedMail>{{"a", SmtpClientError::ConnectionError},
                                                     {"b", SmtpClientError::ConnectionError}}));
    EXPECT_TRUE(log.contains(QtWarningMsg, "SMTP Server doesn't support STARTTLS, but Client (config) requires "
                                           "encrypted connection"));
    // The client stops after the first EHLO reply lacks STARTTLS, so no AUTH is ever sent in
    // clear.
    EXPECT_EQ(server.commands(), QStringList{"EHLO localhost"});
    // The socket keeps the encryption error, which is not recoverable, so no reconnection follows.
    EXPECT_EQ(smtpSocketOf(client.get())->lastError(), SmtpSocketError(SmtpSocketError::EncryptionError));

    // Well past the reconnection delay: still the one connection.
    QTest::qWait(email_kit_impl::SmtpSocket::kReconnectDelayMs + 1500);
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_EQ(smtpSocketOf(client.get())->state(), email_kit_impl::SmtpSocket::Disconnected);
}

TEST_F(SmtpSession, WrongPasswordFailsEveryQueuedMailAndLaterMailsStayQueued)
{
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, serverCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    LogCapture log;
    SmtpClientPointer client =
        createSmtpClient(sessionConfig(SmtpClientConfig::Smtp, server.port(), false, QStringLiteral("wrong")));
    FinishedMails finished(client.get());
    // All three mails are queued before the session exists; the one failed AUTH ends them all with
    // AuthError, in send order.
    for (const QByteArray tag : {"1", "2", "3"})
        client->send(makeTestMail(QStringLiteral("to@mail.test")), tag);
    ASSERT_TRUE(finished.waitForCount(3));
    EXPECT_EQ(finished.mails(),
              (QList<FinishedMail>{{"1", SmtpClientError::AuthError},
                                   {"2", SmtpClientError::AuthError},
                                   {"3", SmtpClientError::AuthError}}));
    EXPECT_TRUE(log.contains(QtWarningMsg, "SMTP AUTH procedure failed, code: 535"));
    // No MAIL FROM follows a failed AUTH.
    EXPECT_FALSE(server.commands().contains("MAIL FROM: <from@mail.test>"));

    // A send after that failure is still accepted but stays queued; nothing finishes it within a
    // second.
    EXPECT_TRUE(client->send(makeTestMail(QStringLiteral("to@mail.test")), "later"));
    QTest::qWait(1000);
    EXPECT_EQ(finished.mails().size(), 3);
    EXPECT_EQ(static_cast<email_kit_impl::SmtpClientImpl *>(client.get())->queuedCount(), 1);
}

TEST_F(SmtpSession, UnknownAuthLoginPromptFailsTheSession)
{
    SmtpTestServer server(SmtpTestServer::Tls::StartTls,
                          serverCredentials() << "--mechanisms" << "LOGIN" << "--login-user-prompt" << "Token:");
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    LogCapture log;
    SmtpClientPointer client = createSmtpClient(sessionConfig(SmtpClientConfig::Smtp, server.port()));
    FinishedMails finished(client.get());
    client->send(makeTestMail(QStringLiteral("to@mail.test")), "t");
    ASSERT_TRUE(finished.waitForCount(1));
    EXPECT_EQ(finished.mails().first().error, SmtpClientError::SmtpServerError);
    EXPECT_TRUE(log.contains(QtWarningMsg, "server requested unknown credential: \"Token:\""));
}

TEST_F(SmtpSession, UntrustedCertificateFailsWithConnectionError)
{
    SmtpTestServer server(SmtpTestServer::Tls::StartTls,
                          serverCredentials() << "--cert" << SmtpTestServer::untrustedCertificatePath() << "--key"
                                              << SmtpTestServer::untrustedKeyPath());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    LogCapture log;
    // The handshake after STARTTLS fails, so no AUTH line reaches the server, and the stored error
    // does not lead to reconnection.
    SmtpClientPointer client = createSmtpClient(sessionConfig(SmtpClientConfig::Smtp, server.port()));
    FinishedMails finished(client.get());
    client->send(makeTestMail(QStringLiteral("to@mail.test")), "t");
    ASSERT_TRUE(finished.waitForCount(1));
    EXPECT_EQ(finished.mails().first().error, SmtpClientError::ConnectionError);
    EXPECT_TRUE(log.contains(QtWarningMsg, "SSL Handshake failed:"));
    EXPECT_FALSE(server.commands().contains(authPlainLine()));
    EXPECT_FALSE(smtpSocketOf(client.get())->lastError().isRecoverable());
}

TEST_F(SmtpSession, DestroyedWhileConnectingSendsNothing)
{
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, serverCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    SmtpClientPointer client = createSmtpClient(sessionConfig(SmtpClientConfig::Smtp, server.port()));
    email_kit_impl::SmtpSocket *socket = smtpSocketOf(client.get());
    // Waits until a connection attempt has begun, then destroys the client mid-connect; the server
    // must see no command, not even EHLO.
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket->state() != email_kit_impl::SmtpSocket::Disconnected; }, 30000));
    client.reset();
    QTest::qWait(1000);
    EXPECT_TRUE(server.commands().isEmpty()) << server.commands().join(", ").toStdString();
}

TEST_F(SmtpSession, ServerDroppingTheSessionReconnectsAfterFiveSecondsAndResendsFromMailFrom)
{
    LogCapture log;
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, serverCredentials() << "--drop-on-data" << "1");
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    SmtpClientPointer client = createSmtpClient(sessionConfig(SmtpClientConfig::Smtp, server.port()));
    FinishedMails finished(client.get());
    client->send(makeTestMail(QStringLiteral("to@mail.test")), "t");

    // The delay runs from the moment the test sees the drop to the next connection; the 500 ms
    // slack covers the time between the event and its observation.
    ASSERT_TRUE(server.waitFor([&] { return server.disconnectionCount() == 1; }));
    QElapsedTimer sinceDrop;
    sinceDrop.start();
    ASSERT_TRUE(server.waitFor([&] { return server.connectionCount() == 2; }, 30000));
    const qint64 delay = sinceDrop.elapsed();
    EXPECT_GE(delay, email_kit_impl::SmtpSocket::kReconnectDelayMs - 500);
    ASSERT_TRUE(finished.waitForCount(1));
    EXPECT_EQ(finished.mails(), (QList<FinishedMail>{{"t", SmtpClientError::NoError}}));
    EXPECT_TRUE(log.contains(QtWarningMsg, "Socket Error:"));

    // The second session authenticates again and sends the whole mail.
    const QStringList second = server.commands(2);
    // mid(3) skips EHLO, STARTTLS and EHLO; the resend starts from MAIL FROM after a fresh AUTH.
    EXPECT_EQ(second.mid(3), (QStringList{authPlainLine(), "MAIL FROM: <from@mail.test>", "RCPT TO: <to@mail.test>",
                                          "DATA"}));
    EXPECT_EQ(server.dataEvents().size(), 2);

    // An idle ready session dropped by the server comes back the same way.
    server.dropConnections();
    // The client reconnects on its own with no mail pending, and the next send uses this third
    // session.
    ASSERT_TRUE(server.waitFor([&] { return server.connectionCount() == 3; }, 30000));
    client->send(makeTestMail(QStringLiteral("to@mail.test")), "after");
    ASSERT_TRUE(finished.waitForCount(2));
    EXPECT_EQ(finished.mails().last(), (FinishedMail{"after", SmtpClientError::NoError}));
    EXPECT_EQ(server.dataEvents().size(), 3);
}

TEST_F(SmtpSession, MultiLineGreetingAndRepliesMoveOnlyOnTheirLastLine)
{
    // Every reply is multi-line, so a client acting on the first line would send its next command
    // too early. The script answers anything unexpected with 500, which would fail a send.
    ScriptedSmtpPeer peer("220-smtp.test first\r\n220-second\r\n220 ready\r\n", [](const QByteArray &line) -> QByteArray {
        if (line.startsWith("EHLO"))
            return "250-smtp.test\r\n250-AUTH LOGIN PLAIN\r\n250 HELP\r\n";
        if (line.startsWith("AUTH PLAIN"))
            return "235-almost\r\n235 ok\r\n";
        if (line.startsWith("MAIL FROM") || line.startsWith("RCPT TO"))
            return "250-first\r\n250 ok\r\n";
        if (line == "DATA")
            return "354 go\r\n";
        if (line == ".")
            return "250-queued\r\n250 ok\r\n";
        return "500 what\r\n";
    });
    SmtpClientConfig config(SmtpClientConfig::Smtp, QStringLiteral("127.0.0.1"), peer.port(), SessionUser,
                            SessionPassword, true);
    SmtpClientPointer client = createSmtpClient(config);
    FinishedMails finished(client.get());
    client->send(makeTestMail(QStringLiteral("to@mail.test")), "a");
    client->send(makeTestMail(QStringLiteral("to@mail.test")), "b");
    ASSERT_TRUE(finished.waitForCount(2));
    EXPECT_EQ(finished.mails(),
              (QList<FinishedMail>{{"a", SmtpClientError::NoError}, {"b", SmtpClientError::NoError}}));
    // One EHLO and one connection for two mails: the second mail reuses the ready session and only
    // adds a second DATA.
    EXPECT_EQ(peer.lines().count("EHLO 127.0.0.1"), 1);
    EXPECT_EQ(peer.lines().count("DATA"), 2);
    EXPECT_EQ(peer.connectionCount(), 1);
}

TEST_F(SmtpSession, StalledServerFailsTheQueueWithoutReconnecting)
{
    // Cases stall at different points: no greeting, no reply to EHLO, and silence at MAIL FROM
    // after AUTH has succeeded.
    const struct
    {
        const char *name;
        QByteArray greeting;
        bool answersSetUp;
    } cases[] = {
        {"NoGreeting", QByteArray(), false},
        {"NoReplyToEhlo", "220 hello\r\n", false},
        {"NoReplyToMailFrom", "220 hello\r\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool answersSetUp = c.answersSetUp;
        // The script stays silent unless answersSetUp is set, and then it answers only EHLO and
        // AUTH.
        ScriptedSmtpPeer peer(c.greeting, [answersSetUp](const QByteArray &line) -> QByteArray {
            if (!answersSetUp)
                return QByteArray();
            if (line.startsWith("EHLO"))
                return "250 AUTH PLAIN\r\n";
            if (line.startsWith("AUTH"))
                return "235 ok\r\n";
            return QByteArray();
        });
        LogCapture log;
        SmtpClientConfig config(SmtpClientConfig::Smtp, QStringLiteral("127.0.0.1"), peer.port(), SessionUser,
                                SessionPassword, true);
        SmtpClientPointer client = createSmtpClient(config);
        // A 1500 ms reply timeout keeps the test short; both the log text and the timing follow
        // this configured value.
        smtpSocketOf(client.get())->setReplyTimeout(1500);
        FinishedMails finished(client.get());
        client->send(makeTestMail(QStringLiteral("to@mail.test")), "a");
        client->send(makeTestMail(QStringLiteral("to@mail.test")), "b");
        ASSERT_TRUE(finished.waitForCount(2));
        EXPECT_EQ(finished.mails(), (QList<FinishedMail>{{"a", SmtpClientError::ConnectionError},
                                                         {"b", SmtpClientError::ConnectionError}}));
        EXPECT_TRUE(log.contains(QtWarningMsg, "SMTP server did not answer within 1500 ms"));
        // A timeout fails every queued mail with ConnectionError but is not recoverable, so the
        // peer sees only the one connection.
        EXPECT_EQ(smtpSocketOf(client.get())->lastError(), SmtpSocketError(SmtpSocketError::TimeoutError));
        EXPECT_FALSE(smtpSocketOf(client.get())->lastError().isRecoverable());
        EXPECT_EQ(peer.connectionCount(), 1);
    }
}
