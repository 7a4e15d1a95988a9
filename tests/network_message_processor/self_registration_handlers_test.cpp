/*
 * Tests the pre-login self-registration handlers: mailing an email-address verification code,
 * checking it, registering a user, checking whether a user name is free, and reporting the
 * registration requirements. Each request goes through the processor's pre-login handler, and the
 * fixture casts the answer to the response type the test expects. A local SmtpTestServer takes the
 * mail in each TLS mode, so tests read the mailed code and headers out of what it received. The
 * rate limits and code expiry of EmailAddressVerificationDataPool are driven directly through an
 * injected clock, so windows pass without waiting. Registration and SMTP options are set on the
 * server properties before each request.
 */
#include "client_server_protocol/user/check_email_address_verification_code_request.h"
#include "client_server_protocol/user/check_email_address_verification_code_response.h"
#include "client_server_protocol/user/is_user_name_available_request.h"
#include "client_server_protocol/user/is_user_name_available_response.h"
#include "client_server_protocol/user/send_email_address_verification_code_request.h"
#include "client_server_protocol/user/send_email_address_verification_code_response.h"
#include "client_server_protocol/user/user_self_registration_request.h"
#include "client_server_protocol/user/user_self_registration_requirements_request.h"
#include "client_server_protocol/user/user_self_registration_requirements_response.h"
#include "client_server_protocol/user/user_self_registration_response.h"
#include "handler_test_support.h"
#include "log_capture.h"
#include "network_message_processor/impl/email_address_verification_data_pool.h"
#include "persistent_data_entities/server_options/smtp_server_options.h"
#include "persistent_data_entities/server_options/user_self_registration_options.h"
#include "qstring_printer.h"
#include "smtp_test_server.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>

namespace self_registration_handlers_test {

using namespace client_server_protocol;
using network_message_processor_impl::EmailAddressVerificationDataPool;

// Requests run before login against the fixture's m_processor and m_server; the engine is then
// queried to see what a registration stored.
class SelfRegistrationTest : public handler_test::HandlerFixture
{
protected:
    // Runs once for the whole suite, before the first test's SetUp, so every TLS-mode server below
    // starts after trustTestCa.
    static void SetUpTestSuite() { SmtpTestServer::trustTestCa(); }

    void SetUp() override
    {
        HandlerFixture::SetUp();
        // Turns self-registration on with email verification required. OptionsDecideWhatIsAllowed
        // reads the pair back through the requirements response, where the first argument is the
        // enabled flag and the second is the verification flag. Tests that need other options
        // overwrite them.
        properties()->setUserSelfRegistrationOptions(UserSelfRegistrationOptions(true, true));
    }

    // The login the SMTP test server accepts. It matches setSmtpOptions' default password, so mail
    // goes through unless a test passes another password.
    static QStringList smtpCredentials()
    {
        return {QStringLiteral("--user"), QStringLiteral("mailer"), QStringLiteral("--password"), QStringLiteral("mail-secret")};
    }

    // Points the stored SMTP options at the test server on localhost, with the sender address that
    // the From header is checked against. useSmtps selects the implicit-TLS mode exercised by
    // TheStoredSmtpsModeIsUsed; allowUnencrypted is the stored option that the plain-connection
    // test sets both ways.
    void setSmtpOptions(quint16 port, const QString &password = QStringLiteral("mail-secret"), bool useSmtps = false,
                        bool allowUnencrypted = false)
    {
        properties()->setSmtpServerOptions(
            SmtpServerOptions(QStringLiteral("localhost"), port, QStringLiteral("mailer"), password,
                              QStringLiteral("kestro@example.org"), QString(), useSmtps, allowUnencrypted));
    }

    // Precondition: ResponseClass must be the type the handler actually answers with, because the
    // static_cast does not check it. A missing answer fails the EXPECT_TRUE and returns a null
    // pointer. The default 30 s covers a full SMTP exchange.
    template<typename ResponseClass>
    std::unique_ptr<ResponseClass> askBeforeLogin(const Request &request, int timeoutMs = 30000)
    {
        std::unique_ptr<Response> response = run(m_processor->createPreLoginRequestHandler(request), timeoutMs);
        EXPECT_TRUE(response);
        return std::unique_ptr<ResponseClass>(static_cast<ResponseClass *>(response.release()));
    }

    std::unique_ptr<SendEmailAddressVerificationCodeResponse> sendCode(const QString &userName, const QString &address,
                                                                       int timeoutMs = 30000)
    {
        return askBeforeLogin<SendEmailAddressVerificationCodeResponse>(
            SendEmailAddressVerificationCodeRequest(1, userName, address), timeoutMs);
    }

    UserSelfRegistrationError registerUser(const QString &userName, const QString &password, const QString &address,
                                           const QString &code)
    {
        const auto response =
            askBeforeLogin<UserSelfRegistrationResponse>(UserSelfRegistrationRequest(2, userName, password, address, code));
        // A missing response maps to UnspecifiedError, so callers always compare one enum value.
        return response ? response->userSelfRegistrationError() : UserSelfRegistrationError::UnspecifiedError;
    }

    bool checkCode(const QString &userName, const QString &address, const QString &code)
    {
        const auto response = askBeforeLogin<CheckEmailAddressVerificationCodeResponse>(
            CheckEmailAddressVerificationCodeRequest(3, userName, address, code));
        // A missing response counts as an invalid code.
        return response && response->isVerificationCodeValid();
    }

    // The pool belonging to m_server, which is the one its handlers use. Clocks and codes set
    // through it therefore reach the requests below.
    EmailAddressVerificationDataPool *pool() { return EmailAddressVerificationDataPool::instance(m_server.get()); }

    // The code of the last mail the server took.
    static QString mailedCode(SmtpTestServer &server)
    {
        // Each data event is one received mail. With no mail, or with no matching line in the last
        // mail, the result is an empty string. The capture stops at the end of the line.
        const QList<SmtpTestServer::Event> data = server.dataEvents();
        if (data.isEmpty()) {
            return QString();
        }
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Your verification code is: ([^\\r\\n]*)"))
                                                  .match(QString::fromUtf8(data.last().content));
        return match.hasMatch() ? match.captured(1) : QString();
    }
};

TEST_F(SelfRegistrationTest, AMailedCodeRegistersTheUserWithItsAddress)
{
    // STARTTLS with the accepted login: the path on which a code must be mailed.
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, smtpCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    setSmtpOptions(server.port());

    const auto sent = sendCode(QStringLiteral("newbie"), QStringLiteral("newbie@example.org"));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->sendEmailAddressVerificationCodeError(), SendEmailAddressVerificationCodeError::NoError);
    EXPECT_TRUE(sent->errorString().isEmpty());

    // Exactly one mail for one request.
    ASSERT_EQ(server.dataEvents().size(), 1);
    const QString content = QString::fromUtf8(server.dataEvents().first().content);
    // Wraps text as a UTF-8 base64 encoded word, the form the headers must carry. For example,
    // "newbie" becomes "=?UTF-8?B?bmV3Ymll?=".
    const auto encoded = [](const char *text) {
        return QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(QByteArray(text).toBase64()) + QStringLiteral("?=");
    };
    EXPECT_TRUE(content.contains(QStringLiteral("Subject: ") + encoded("Email Address Verification Code"))) << content.toStdString();
    EXPECT_TRUE(content.contains(QStringLiteral("From: ") + encoded("Kestro Server") + QStringLiteral(" <kestro@example.org>")));
    EXPECT_TRUE(content.contains(QStringLiteral("To: ") + encoded("newbie") + QStringLiteral(" <newbie@example.org>")));
    const QString code = mailedCode(server);
    // The mailed code must be exactly 16 upper-case hexadecimal digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{16}$")).match(code).hasMatch()) << code.toStdString();

    struct Case
    {
        const char *label;
        QString userName;
        QString address;
        QString code;
        bool matches;
    };
    // Checking is exact: the lower-cased code, another address, and a name that differs only in
    // letter case each fail.
    const QList<Case> cases = {
        {"as mailed", "newbie", "newbie@example.org", code, true},
        {"lower case", "newbie", "newbie@example.org", code.toLower(), false},
        {"other address", "newbie", "other@example.org", code, false},
        {"other name", "Newbie", "newbie@example.org", code, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(checkCode(c.userName, c.address, c.code), c.matches);
    }

    // A wrong-case code is refused first, and the right code still registers afterwards, so a
    // failed attempt does not use up the code.
    EXPECT_EQ(registerUser(QStringLiteral("newbie"), QStringLiteral("pw-1"), QStringLiteral("newbie@example.org"), code.toLower()),
              UserSelfRegistrationError::EmailAddressVerificationFailed);
    EXPECT_EQ(registerUser(QStringLiteral("newbie"), QStringLiteral("pw-1"), QStringLiteral("newbie@example.org"), code),
              UserSelfRegistrationError::NoError);
    // The new user carries the verified address and the given password's hash, and is active and
    // not an admin.
    const User newbie = m_engine->userEngine()->findUserByUserName(QStringLiteral("newbie"));
    ASSERT_FALSE(newbie.isNull());
    EXPECT_EQ(newbie.properties().emailAddresses(), QStringList{"newbie@example.org"});
    EXPECT_EQ(newbie.passwordHash(), User::hashPassword(QStringLiteral("pw-1")));
    EXPECT_EQ(newbie.status(), UserStatus::Active);
    EXPECT_FALSE(newbie.isAdmin());

    // Taken now: the name, and the address for a new code.
    EXPECT_EQ(registerUser(QStringLiteral("newbie"), QStringLiteral("pw-1"), QStringLiteral("newbie@example.org"), code),
              UserSelfRegistrationError::InvalidUserName);
    // The name now belongs to a user, so no code is sent for it, even to a new address. Likewise a
    // stored address refuses a code for a new name.
    EXPECT_EQ(sendCode(QStringLiteral("newbie"), QStringLiteral("x@example.org"))->sendEmailAddressVerificationCodeError(),
              SendEmailAddressVerificationCodeError::UsernameIsAlreadyInUse);
    EXPECT_EQ(sendCode(QStringLiteral("second"), QStringLiteral("newbie@example.org"))->sendEmailAddressVerificationCodeError(),
              SendEmailAddressVerificationCodeError::EmailAddressIsAlreadyInUse);
    // Neither refusal sent mail; only the first code's mail is there.
    EXPECT_EQ(server.dataEvents().size(), 1);
}

TEST_F(SelfRegistrationTest, TheStoredSmtpsModeIsUsed)
{
    // Implicit TLS on both sides: with useSmtps stored, the one mail arrives.
    SmtpTestServer server(SmtpTestServer::Tls::Smtps, smtpCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    setSmtpOptions(server.port(), QStringLiteral("mail-secret"), true);
    EXPECT_EQ(sendCode(QStringLiteral("sam"), QStringLiteral("sam@example.org"))->sendEmailAddressVerificationCodeError(),
              SendEmailAddressVerificationCodeError::NoError);
    EXPECT_EQ(server.dataEvents().size(), 1);
}

// The code never goes over a plain connection, nor the SMTP password before
// it, whatever the stored option on unencrypted connections says.
TEST_F(SelfRegistrationTest, NoCodeOrPasswordGoesOverAPlainConnection)
{
    // Each pass uses a fresh plain server, so commands and mails from the first pass cannot leak
    // into the second.
    for (const bool allowUnencrypted : {false, true}) {
        SCOPED_TRACE(allowUnencrypted ? "unencrypted allowed" : "unencrypted refused");
        // The test server would accept AUTH without TLS, so only the client's own refusal keeps
        // the password and the code off the plain connection.
        SmtpTestServer server(SmtpTestServer::Tls::None, smtpCredentials() << QStringLiteral("--allow-plain-auth"));
        ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
        setSmtpOptions(server.port(), QStringLiteral("mail-secret"), false, allowUnencrypted);
        const auto response = sendCode(QStringLiteral("clara"), QStringLiteral("clara@example.org"));
        ASSERT_TRUE(response);
        EXPECT_EQ(response->sendEmailAddressVerificationCodeError(),
                  SendEmailAddressVerificationCodeError::EmailSendingError);
        // The greeting and EHLO only: no AUTH, no mail.
        EXPECT_EQ(server.commands(), QStringList{QStringLiteral("EHLO localhost")});
        // No mail reached the server in either pass.
        EXPECT_TRUE(server.dataEvents().isEmpty());
    }
}

TEST_F(SelfRegistrationTest, MailFailuresAnswerEmailSendingErrorOrTimedOut)
{
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, smtpCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    // A wrong password is refused at login. The error string reports the mail client's error code
    // as it stands.
    setSmtpOptions(server.port(), QStringLiteral("wrong-secret"));
    const auto refused = sendCode(QStringLiteral("rita"), QStringLiteral("rita@example.org"));
    EXPECT_EQ(refused->sendEmailAddressVerificationCodeError(), SendEmailAddressVerificationCodeError::EmailSendingError);
    EXPECT_EQ(refused->errorString(), QStringLiteral("SmtpClient::ErrorCode: 2"));

    // A server that accepts the connection and never speaks.
    QTcpServer silent;
    // Listens on a free local port and never answers, so the SMTP greeting never comes.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    setSmtpOptions(silent.serverPort());
    QElapsedTimer elapsed;
    elapsed.start();
    // Gives run 60 s, so the TimedOut answer comes from the handler's own timeout and not from
    // run's limit.
    const auto timedOut = sendCode(QStringLiteral("tim"), QStringLiteral("tim@example.org"), 60000);
    EXPECT_EQ(timedOut->sendEmailAddressVerificationCodeError(), SendEmailAddressVerificationCodeError::TimedOut);
    EXPECT_TRUE(timedOut->errorString().isEmpty());
    // That timeout takes no less than 14 s; only the lower bound is checked.
    EXPECT_GE(elapsed.elapsed(), 14000);
}

TEST_F(SelfRegistrationTest, AFourthCodeForOneAddressWithinTenMinutesIsRefusedWithoutMail)
{
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, smtpCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    setSmtpOptions(server.port());
    // Fills the per-address bound with codes for one address; each of them is mailed.
    for (int i = 0; i < EmailAddressVerificationDataPool::kMaxCodesPerAddress; ++i) {
        EXPECT_EQ(sendCode(QStringLiteral("flood"), QStringLiteral("victim@example.org"))->sendEmailAddressVerificationCodeError(),
                  SendEmailAddressVerificationCodeError::NoError);
    }
    const QString lastCode = mailedCode(server);
    // Letter case does not make it another address.
    const auto refused = sendCode(QStringLiteral("flood"), QStringLiteral("Victim@Example.org"));
    // The refusal comes back as EmailSendingError, and its error string names the bound.
    EXPECT_EQ(refused->sendEmailAddressVerificationCodeError(), SendEmailAddressVerificationCodeError::EmailSendingError);
    EXPECT_TRUE(refused->errorString().contains(QStringLiteral("Too many"))) << refused->errorString().toStdString();
    // Gives any mail sent after the refusal time to arrive before the count, so a stray send would
    // show.
    QTest::qWait(200);
    EXPECT_EQ(server.dataEvents().size(), EmailAddressVerificationDataPool::kMaxCodesPerAddress);
    // The refusal replaced nothing: the last mailed code still holds.
    EXPECT_TRUE(checkCode(QStringLiteral("flood"), QStringLiteral("victim@example.org"), lastCode));
}

TEST_F(SelfRegistrationTest, CodesAreLimitedPerAddressAndServerWideWithinTheirWindows)
{
    // A fixed fake clock in milliseconds, moved by hand so that windows pass without waiting.
    qint64 now = 1000000000;
    pool()->setClock([&] { return now; });
    // Each code from a client of its own, so that only the bounds under test count.
    int clients = 0;
    const auto take = [&](const QString &address) {
        return pool()->takeSendingPermit(address, QHostAddress(quint32(0x0a000000 + ++clients)));
    };

    // Distinct addresses from distinct clients, so only the server-wide bound fills.
    for (int i = 0; i < EmailAddressVerificationDataPool::kMaxCodesPerServer; ++i) {
        EXPECT_TRUE(take(QStringLiteral("user%1@example.org").arg(i)).isEmpty()) << i;
    }
    // A new address and a new client are still refused once the server bound is full.
    EXPECT_EQ(take(QStringLiteral("fresh@example.org")),
              QStringLiteral("Too many verification codes were requested from this server, try again later"));
    // One server window later the earlier permits no longer count. This take is fresh@'s first.
    now += EmailAddressVerificationDataPool::kServerWindowMs;
    EXPECT_TRUE(take(QStringLiteral("fresh@example.org")).isEmpty());

    // fresh@ has one; two more fit, a third waits for its own window.
    EXPECT_TRUE(take(QStringLiteral("fresh@example.org")).isEmpty());
    EXPECT_TRUE(take(QStringLiteral("fresh@example.org")).isEmpty());
    // The server count is clear again, but fresh@'s three permits still fall inside the address
    // window. The test therefore relies on kAddressWindowMs being longer than kServerWindowMs.
    now += EmailAddressVerificationDataPool::kServerWindowMs;
    EXPECT_EQ(take(QStringLiteral("fresh@example.org")),
              QStringLiteral("Too many verification codes were sent to this email address, try again later"));
    now += EmailAddressVerificationDataPool::kAddressWindowMs;
    // One address window after those three permits, the address may get a code again.
    EXPECT_TRUE(take(QStringLiteral("fresh@example.org")).isEmpty());
}

// One client asking codes for made-up addresses is stopped at its own bound,
// before it has used up the server's: other newcomers still get theirs.
TEST_F(SelfRegistrationTest, OneClientCannotUseUpTheServersCodes)
{
    // One client's full bound plus the newcomer stays under the server bound, so the newcomer's
    // success shows the client bound stopped the flood first.
    static_assert(EmailAddressVerificationDataPool::kMaxCodesPerClient * 2
                  <= EmailAddressVerificationDataPool::kMaxCodesPerServer);
    qint64 now = 1000000000;
    // A fake clock again, so kClientWindowMs can pass at once.
    pool()->setClock([&] { return now; });
    const QString clientRefusal =
        QStringLiteral("Too many verification codes were requested from your network address, try again later");
    int madeUp = 0;
    // A new made-up address for every call, so the per-address bound never applies and only the
    // client bound is tested.
    const auto flood = [&](const QHostAddress &client) {
        return pool()->takeSendingPermit(QStringLiteral("made-up-%1@example.org").arg(++madeUp), client);
    };

    struct Case
    {
        const char *label;
        QHostAddress client;
        // Another address that counts as the same client, and one that does not.
        QHostAddress sameClient;
        QHostAddress otherClient;
    };
    // An IPv4 address and its IPv4-mapped IPv6 form count as one client. IPv6 addresses sharing
    // the first four groups count as one client, and a different fourth group is another. Requests
    // with no address at all share one client of their own.
    const QList<Case> cases = {
        {"IPv4", QHostAddress("192.0.2.7"), QHostAddress("::ffff:192.0.2.7"), QHostAddress("192.0.2.8")},
        {"IPv6 network", QHostAddress("2001:db8:1:2::1"), QHostAddress("2001:db8:1:2:ffff::9"),
         QHostAddress("2001:db8:1:3::1")},
        {"no connection", QHostAddress(), QHostAddress(), QHostAddress("198.51.100.1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        for (int i = 0; i < EmailAddressVerificationDataPool::kMaxCodesPerClient; ++i) {
            // Alternates between the two forms, so the bound is reached only if both are counted
            // together.
            ASSERT_TRUE(flood(i % 2 ? c.sameClient : c.client).isEmpty()) << i;
        }
        // Refused many times over without taking a code from anyone else.
        for (int i = 0; i < EmailAddressVerificationDataPool::kMaxCodesPerServer; ++i) {
            // Refusals take no permits, or repeating this kMaxCodesPerServer times would fill the
            // server bound before the newcomer.
            ASSERT_EQ(flood(c.sameClient), clientRefusal);
        }
        EXPECT_TRUE(
            pool()->takeSendingPermit(QStringLiteral("newcomer@%1.example.org").arg(c.label), c.otherClient).isEmpty());
        // A new window for everything, the client's included.
        now += EmailAddressVerificationDataPool::kClientWindowMs;
        // After the clock moves on, the same client is served again.
        EXPECT_TRUE(flood(c.client).isEmpty());
    }
}

// The same over the request itself: the refusal says which bound was hit and no mail goes out.
TEST_F(SelfRegistrationTest, ARequestOverTheClientsBoundIsRefusedWithoutMail)
{
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, smtpCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    setSmtpOptions(server.port());
    // All requests come through the fixture's one client, with a new name and address each time,
    // so only the client bound is reached.
    for (int i = 0; i < EmailAddressVerificationDataPool::kMaxCodesPerClient; ++i) {
        EXPECT_EQ(sendCode(QStringLiteral("n%1").arg(i), QStringLiteral("n%1@example.org").arg(i))
                      ->sendEmailAddressVerificationCodeError(),
                  SendEmailAddressVerificationCodeError::NoError);
    }
    const auto refused = sendCode(QStringLiteral("late"), QStringLiteral("late@example.org"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->sendEmailAddressVerificationCodeError(),
              SendEmailAddressVerificationCodeError::EmailSendingError);
    EXPECT_EQ(refused->errorString(),
              QStringLiteral("Too many verification codes were requested from your network address, try again later"));
    // Waits for any late mail before counting, as above.
    QTest::qWait(200);
    EXPECT_EQ(server.dataEvents().size(), EmailAddressVerificationDataPool::kMaxCodesPerClient);
}

TEST_F(SelfRegistrationTest, ANewerCodeForTheNameOrTheAddressReplacesTheOlder)
{
    // Codes made in the pool directly, without mail. A name and an address can each hold only one
    // live code: a newer code for either one replaces the older.
    const QString first = pool()->createVerificationData(QStringLiteral("nina"), QStringLiteral("a@example.org")).verificationCode();
    const QString second = pool()->createVerificationData(QStringLiteral("nina"), QStringLiteral("b@example.org")).verificationCode();
    EXPECT_FALSE(checkCode(QStringLiteral("nina"), QStringLiteral("a@example.org"), first));
    EXPECT_TRUE(checkCode(QStringLiteral("nina"), QStringLiteral("b@example.org"), second));
    const QString third = pool()->createVerificationData(QStringLiteral("otto"), QStringLiteral("b@example.org")).verificationCode();
    EXPECT_FALSE(checkCode(QStringLiteral("nina"), QStringLiteral("b@example.org"), second));
    EXPECT_TRUE(checkCode(QStringLiteral("otto"), QStringLiteral("b@example.org"), third));
}

TEST_F(SelfRegistrationTest, CodesExpireAfterFiveMinutesAndTheCleanUpStopsWhenEmpty)
{
    qint64 now = 1000000000;
    pool()->setClock([&] { return now; });
    // The pool's clean-up timer, a child QTimer. It runs only while codes are held.
    auto *serviceTimer = pool()->findChild<QTimer *>();
    ASSERT_NE(serviceTimer, nullptr);
    EXPECT_FALSE(pool()->isServiceTimerActive());

    const QString code = pool()->createVerificationData(QStringLiteral("eve"), QStringLiteral("eve@example.org")).verificationCode();
    EXPECT_TRUE(pool()->isServiceTimerActive());
    EXPECT_EQ(serviceTimer->interval(), EmailAddressVerificationDataPool::kServiceIntervalMs);

    // A code still matches exactly kCodeLifetimeMs after it was made; the bound is inclusive.
    now += EmailAddressVerificationDataPool::kCodeLifetimeMs;
    EXPECT_TRUE(checkCode(QStringLiteral("eve"), QStringLiteral("eve@example.org"), code));
    // Expired, and the clean-up has not run yet: it matches nothing all the same.
    now += 1;
    EXPECT_FALSE(checkCode(QStringLiteral("eve"), QStringLiteral("eve@example.org"), code));
    EXPECT_EQ(registerUser(QStringLiteral("eve"), QStringLiteral("pw"), QStringLiteral("eve@example.org"), code),
              UserSelfRegistrationError::EmailAddressVerificationFailed);
    // A manual clean-up drops the expired code, and with the pool empty the timer stops.
    pool()->service();
    EXPECT_FALSE(pool()->isServiceTimerActive());
}

TEST_F(SelfRegistrationTest, OptionsDecideWhatIsAllowed)
{
    // A server that would take mail: nothing must reach it while the options refuse.
    SmtpTestServer server(SmtpTestServer::Tls::StartTls, smtpCredentials());
    ASSERT_TRUE(server.isListening()) << server.startError().toStdString();
    setSmtpOptions(server.port());

    // Registration off with verification on: the requirements report both flags, and code requests
    // and registrations are refused as disabled.
    properties()->setUserSelfRegistrationOptions(UserSelfRegistrationOptions(false, true));
    auto requirements = askBeforeLogin<UserSelfRegistrationRequirementsResponse>(UserSelfRegistrationRequirementsRequest(4));
    EXPECT_FALSE(requirements->isUserSelfRegistrationEnabled());
    EXPECT_TRUE(requirements->isEmailVerificationRequired());
    EXPECT_EQ(sendCode(QStringLiteral("off"), QStringLiteral("off@example.org"))->sendEmailAddressVerificationCodeError(),
              SendEmailAddressVerificationCodeError::UserSelfRegistrationDisabled);
    EXPECT_EQ(registerUser(QStringLiteral("off"), QStringLiteral("pw"), QString(), QString()),
              UserSelfRegistrationError::UserSelfRegistrationDisabled);

    // Registration on with verification off: codes are refused, and a registration with any code
    // succeeds but stores no address.
    properties()->setUserSelfRegistrationOptions(UserSelfRegistrationOptions(true, false));
    requirements = askBeforeLogin<UserSelfRegistrationRequirementsResponse>(UserSelfRegistrationRequirementsRequest(5));
    EXPECT_TRUE(requirements->isUserSelfRegistrationEnabled());
    EXPECT_FALSE(requirements->isEmailVerificationRequired());
    EXPECT_EQ(sendCode(QStringLiteral("open"), QStringLiteral("open@example.org"))->sendEmailAddressVerificationCodeError(),
              SendEmailAddressVerificationCodeError::EmailAddressVerificationDisabled);
    EXPECT_EQ(registerUser(QStringLiteral("open"), QStringLiteral("pw"), QStringLiteral("open@example.org"), QStringLiteral("ANY")),
              UserSelfRegistrationError::NoError);
    EXPECT_TRUE(m_engine->userEngine()->findUserByUserName(QStringLiteral("open")).properties().emailAddresses().isEmpty());

    struct Case
    {
        const char *label;
        QString userName;
        QString password;
        UserSelfRegistrationError expected;
    };
    // Name rules: a stored name, a blank inside, and an empty name are invalid. Password rules:
    // empty and 129 characters are invalid.
    const QList<Case> cases = {
        {"same name twice", "open", "pw", UserSelfRegistrationError::InvalidUserName},
        {"blank in the name", "two words", "pw", UserSelfRegistrationError::InvalidUserName},
        {"empty name", "", "pw", UserSelfRegistrationError::InvalidUserName},
        {"empty password", "fresh", "", UserSelfRegistrationError::InvalidPassword},
        {"password of 129 characters", "fresh", QString(129, 'p'), UserSelfRegistrationError::InvalidPassword},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(registerUser(c.userName, c.password, QString(), QString()), c.expected);
    }
    // No mail reached the server under either setting.
    EXPECT_TRUE(server.dataEvents().isEmpty());
}

// A user created with a fixed id holds the id the counter hands out next:
// the registration must not answer that user as the one it created, nor
// touch it; the next registration takes a free id.
TEST_F(SelfRegistrationTest, AnIdHeldAlreadyAnswersCannotCreateUserAndLeavesItsHolder)
{
    properties()->setUserSelfRegistrationOptions(UserSelfRegistrationOptions(true, false));
    // nextUserId() + 1 is the id the first registration is expected to try, as the logged userId
    // below confirms.
    const qint64 heldId = m_engine->userEngine()->nextUserId() + 1;
    const User holder = createUser(heldId, QStringLiteral("holder"), QStringLiteral("holder-pw"));

    LogCapture log;
    // The registration answers CannotCreateUserInDatabase, logs a critical message, creates no
    // newcomer, and leaves the holder's name and password hash as they were.
    EXPECT_EQ(registerUser(QStringLiteral("newcomer"), QStringLiteral("pw"), QString(), QString()),
              UserSelfRegistrationError::CannotCreateUserInDatabase);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("User already exists with userId=%1").arg(heldId)));
    EXPECT_TRUE(m_engine->userEngine()->findUserByUserName(QStringLiteral("newcomer")).isNull());
    const User stillHeld = m_engine->userEngine()->findUserByUserId(heldId);
    EXPECT_EQ(stillHeld.userName(), holder.userName());
    EXPECT_EQ(stillHeld.passwordHash(), holder.passwordHash());

    // The retry succeeds with an id above heldId, so the counter has moved past the held id.
    EXPECT_EQ(registerUser(QStringLiteral("newcomer"), QStringLiteral("pw"), QString(), QString()),
              UserSelfRegistrationError::NoError);
    const User newcomer = m_engine->userEngine()->findUserByUserName(QStringLiteral("newcomer"));
    ASSERT_FALSE(newcomer.isNull());
    EXPECT_GT(newcomer.userId(), heldId);
}

TEST_F(SelfRegistrationTest, UserNameAvailabilityFollowsTheNameRulesAndStoredNames)
{
    // A stored name for the availability checks below.
    createUser(50, QStringLiteral("taken"), QStringLiteral("pw"));
    // Availability is case-sensitive: "Taken" is free while "taken" is not. Empty names, names
    // with a blank, and 129-character names are never available.
    const QList<QPair<QString, bool>> cases = {
        {"free", true}, {"taken", false}, {"Taken", true}, {"", false}, {"with blank", false}, {QString(129, 'a'), false},
    };
    for (const auto &[name, available] : cases) {
        SCOPED_TRACE(name.toStdString());
        // Request id 6, answered before login like the others.
        const auto response = askBeforeLogin<IsUserNameAvailableResponse>(IsUserNameAvailableRequest(6, name));
        EXPECT_EQ(response->isUserNameAvailable(), available);
    }
}

} // namespace self_registration_handlers_test
