/*
 * Tests the push token manager end to end against the local HTTPS server. Covered are the first
 * token request after the event loop turns, the Authorization headers the tokens produce on APNs
 * and FCM pushes, renewal only near expiry, and keeping the old tokens when a request fails. Also
 * covered are treating a reply with no token as a warning and starting or stopping renewal with
 * the push option. Each test sets the token answer before it acts, captures the log to check the
 * wording and that tokens never appear in it, and waits with the event loop pumped because every
 * request is asynchronous.
 */
#include "log_capture.h"
#include "push_service_fixture.h"
#include "qtaux/qtaux_core/timers/green_timer.h"

#include <QtTest/QTest>

namespace push_token_manager_test {

using namespace push_service_test;

// Logged once a reply carries at least one token; tests wait on it to know that a token round trip
// has finished.
const QString kSuccessLine =
    "Push tokens received successfully. Push notifications will work on Android and iOS devices.";

class PushTokenManagerTest : public PushServiceFixture
{
protected:
    // Reached as the token manager's GreenTimer child, not through an accessor.
    GreenTimer *renewalTimer() const { return tokenManager()->findChild<GreenTimer *>(); }
};

TEST_F(PushTokenManagerTest, OneRequestOnTheFirstTurnThenTheTokensGoWithEveryPush)
{
    // Set before the sender exists, so the very first request gets these tokens.
    ASSERT_TRUE(m_standIn->setAnswer(kTokensPath, 200, tokensReply("apns-1", "fcm-1", 3600000)));
    LogCapture log;
    createSender();
    EXPECT_TRUE(tokenManager()->apnsAccessToken().isEmpty()) << "nothing is asked before the event loop turns";

    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(kSuccessLine); }, 30000));
    // The extra half second lets any unwanted second token request arrive before the count is
    // checked.
    QTest::qWait(500);
    const QList<PushServiceStandIn::Request> tokenRequests = m_standIn->requestsTo(kTokensPath);
    ASSERT_EQ(tokenRequests.size(), 1);
    EXPECT_EQ(tokenRequests[0].method, "GET");
    EXPECT_EQ(tokenRequests[0].path, kTokensPath);
    // The failure test below checks that this query never reaches the log.
    EXPECT_EQ(tokenRequests[0].query, "kestro-version=2.6.1.25081917");
    EXPECT_TRUE(renewalTimer()->isActive());

    m_sender->sendTextMessagePushNotificationNow(textPush(ClientType::iOS, "ios-device"));
    m_sender->sendTextMessagePushNotificationNow(textPush(ClientType::Android, "android-device"));
    ASSERT_TRUE(m_standIn->waitForRequests(kSandboxPath, 1));
    ASSERT_TRUE(m_standIn->waitForRequests(kFcmPath, 1));
    // The scheme's case differs between services: APNs gets lower-case "bearer" and FCM gets
    // "Bearer". The header name is looked up without case, but the value is compared exactly.
    EXPECT_EQ(m_standIn->requestsTo(kSandboxPath)[0].header("authorization"), "bearer apns-1");
    EXPECT_EQ(m_standIn->requestsTo(kFcmPath)[0].header("authorization"), "Bearer fcm-1");
    EXPECT_FALSE(log.contains("apns-1")) << "tokens never reach the log";
    EXPECT_FALSE(log.contains("fcm-1"));
}

TEST_F(PushTokenManagerTest, RenewsOnlyTokensCloseToExpiry)
{
    // Ten minutes minus a second: the next check renews.
    ASSERT_TRUE(m_standIn->setAnswer(kTokensPath, 200, tokensReply("apns-1", "fcm-1", 599000)));
    createSender();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokenManager()->fcmAccessToken() == "fcm-1"; }, 30000));

    ASSERT_TRUE(m_standIn->setAnswer(kTokensPath, 200, tokensReply("apns-2", "fcm-2", 3600000)));
    // Calls the check directly instead of waiting for the timer. With 599 s left it requests
    // again, and one reply replaces both tokens.
    tokenManager()->refreshTokensIfNeeded();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokenManager()->fcmAccessToken() == "fcm-2"; }, 30000));
    EXPECT_EQ(tokenManager()->apnsAccessToken(), "apns-2");
    EXPECT_EQ(m_standIn->requestsTo(kTokensPath).size(), 2);

    // An hour left: no request.
    tokenManager()->refreshTokensIfNeeded();
    // A second's wait gives a wrongly sent request time to be recorded before the count is
    // checked.
    QTest::qWait(1000);
    EXPECT_EQ(m_standIn->requestsTo(kTokensPath).size(), 2);
}

TEST_F(PushTokenManagerTest, AFailedRequestKeepsTheTokensAndLogsTheAddressWithoutQuery)
{
    createSenderWithTokens();
    // Set after the tokens are held, so only the explicit request below meets the 503.
    ASSERT_TRUE(m_standIn->setAnswer(kTokensPath, 503, "maintenance"));
    LogCapture log;
    tokenManager()->requestTokens();

    // The logged address is the base URL plus the path with no query; the check for the version
    // string below confirms the query is left out.
    const QString expected = QStringLiteral("Can't access the pushtoken API at: \"%1%2\". Likely you need to open "
                                            "this address in the firewall. Push notifications for mobile clients "
                                            "will not work until this issue is resolved.")
                                 .arg(m_standIn->baseUrl(), kTokensPath);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(QtWarningMsg, expected); }, 30000))
        << log.messages().join("\n").toStdString();
    // One warning for each failed request, not one per retry or per token.
    EXPECT_EQ(log.count("Can't access the pushtoken API"), 1);
    EXPECT_FALSE(log.contains("kestro-version"));
    EXPECT_FALSE(log.contains(kSuccessLine));
    // The tokens from before the failure stay in use, as the next push's header shows.
    EXPECT_EQ(tokenManager()->apnsAccessToken(), "apns-1");
    EXPECT_EQ(tokenManager()->fcmAccessToken(), "fcm-1");

    m_sender->sendNudgePushNotification(nudgePush(ClientType::iOS, "ios-device"));
    ASSERT_TRUE(m_standIn->waitForRequests(kSandboxPath, 1));
    EXPECT_EQ(m_standIn->requestsTo(kSandboxPath)[0].header("authorization"), "bearer apns-1");
}

TEST_F(PushTokenManagerTest, AReplyWithoutAnyTokenIsAWarningNotASuccess)
{
    createSenderWithTokens();
    // A 200 reply that carries only an error and no tokens.
    ASSERT_TRUE(m_standIn->setAnswer(kTokensPath, 200, R"({"server_error":{"code":2,"details":"no licence"}})"));
    LogCapture log;
    tokenManager()->requestTokens();
    // The null FCM token shows that the reply replaced the held tokens, even though it carried
    // none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokenManager()->fcmToken().isNull(); }, 30000));
    EXPECT_TRUE(tokenManager()->apnsToken().isNull());
    EXPECT_TRUE(log.contains(QtWarningMsg, "replied without any push token"));
    EXPECT_FALSE(log.contains(kSuccessLine));

    // One token is enough for the success line.
    ASSERT_TRUE(m_standIn->setAnswer(
        kTokensPath, 200, R"({"tokens":{"apns":{"access_token":"apns-3","expiration_time":4102444800000}}})"));
    tokenManager()->requestTokens();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(kSuccessLine); }, 30000));
    EXPECT_EQ(tokenManager()->apnsAccessToken(), "apns-3");
    EXPECT_TRUE(tokenManager()->fcmToken().isNull()) << "so the next check asks again";
}

TEST_F(PushTokenManagerTest, PushOffStopsTheRenewalAndKeepsTheTokensPushOnAsksAtOnce)
{
    createSenderWithTokens();
    LogCapture log;
    // Handled at once: the log line and the stopped timer are checked without any wait.
    setPushEnabled(false);
    EXPECT_TRUE(log.contains(QtDebugMsg, "Push notifications disabled."));
    EXPECT_FALSE(renewalTimer()->isActive());
    EXPECT_EQ(tokenManager()->apnsAccessToken(), "apns-1");
    QTest::qWait(500);
    // Still only the request that createSenderWithTokens made.
    EXPECT_EQ(m_standIn->requestsTo(kTokensPath).size(), 1);

    setPushEnabled(true);
    EXPECT_TRUE(renewalTimer()->isActive());
    // Re-enabling restarts the timer and asks at once, even though the held tokens still have an
    // hour left.
    ASSERT_TRUE(m_standIn->waitForRequests(kTokensPath, 2));
}

TEST_F(PushTokenManagerTest, PushOffAtStartAsksNothing)
{
    // Set before the sender exists, so it starts disabled and never sends its first request.
    setPushEnabled(false);
    LogCapture log;
    createSender();
    EXPECT_TRUE(log.contains(QtDebugMsg, "Push notifications disabled."));
    QTest::qWait(1000);
    EXPECT_TRUE(m_standIn->requestsTo(kTokensPath).isEmpty());
}

TEST_F(PushTokenManagerTest, TheTokenServiceNeedNotHaveAVerifiableCertificate)
{
    // A second server with the self-signed certificate. The fixture's own server stays up, but
    // this sender points only at the new one.
    PushServiceStandIn untrusted(PushServiceStandIn::Certificate::Untrusted);
    ASSERT_TRUE(untrusted.isListening()) << untrusted.startError().toStdString();
    ASSERT_TRUE(untrusted.setAnswer(kTokensPath, 200, tokensReply("apns-u", "fcm-u", 3600000)));
    LogCapture log;
    // The fixture's sender is replaced by one whose endpoints all lead to the untrusted server.
    m_sender.reset(PushNotificationSender::create(m_engine.get(), endpoints(untrusted), nullptr));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokenManager()->fcmAccessToken() == "fcm-u"; }, 30000));
    EXPECT_FALSE(log.contains(QtCriticalMsg, "QSslError")) << "ignored silently";

    // APNs and FCM do verify: the push fails and both failures are logged.
    m_sender->sendCallPushNotification(callPush(ClientType::iOS, "ios-device"));
    m_sender->sendCallPushNotification(callPush(ClientType::Android, "android-device"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return log.contains("Unable to send push notification to iOS device.")
                && log.contains("Cannot send push notification to Android device:");
        },
        30000));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "{QSslError[error="));
    QTest::qWait(300);
    // The TLS handshake fails before any HTTP request, so nothing is recorded on these paths; the
    // short wait above gives a stray record time to show up.
    EXPECT_TRUE(untrusted.requestsTo(kProductionPath).isEmpty());
    EXPECT_TRUE(untrusted.requestsTo(kFcmPath).isEmpty());
    // Released before the untrusted server goes out of scope at the end of the test body, since
    // the sender points at it.
    m_sender.reset();
}

} // namespace push_token_manager_test
