/*
 * Tests PushNotificationSender against the fixture's m_standIn, which records each request and
 * answers it. Each test calls createSenderWithTokens() first, then sends pushes. It waits until
 * the expected number of requests reaches a path before checking headers, bodies and log output.
 * Bodies are compared with what ApnsClient::payload and FcmClient::message build, so these tests
 * cover transport, routing and logging rather than payload content.
 */
#include "log_capture.h"
#include "push_notification_sender/impl/apns_client.h"
#include "push_notification_sender/impl/fcm_client.h"
#include "push_notification_sender/impl/text_message_push_notification_queue.h"
#include "push_service_fixture.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>

namespace push_notification_sender_test {

using namespace push_service_test;
using push_notification_sender_impl::ApnsClient;
using push_notification_sender_impl::FcmClient;

// Parses a recorded body; a body that is not a JSON object gives an empty object, which then fails
// the comparison.
QJsonObject bodyObject(const PushServiceStandIn::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

class PushNotificationSenderTest : public PushServiceFixture
{
};

// The text and nudge pushes reach the sandbox path, and the call flagged true reaches production;
// all three share the APNs headers checked below.
TEST_F(PushNotificationSenderTest, ApnsRequestsCarryTheirHeadersOverHttp2ToTheFlaggedEndpoint)
{
    createSenderWithTokens();
    const TextMessagePushNotification text = textPush(ClientType::iOS, "ios-text", 2, 500, false);
    const CallPushNotification call = callPush(ClientType::iOS, "ios-voip", true);
    const NudgePushNotification nudge = nudgePush(ClientType::iOS, "ios-nudge");
    m_sender->sendTextMessagePushNotificationNow(text);
    m_sender->sendCallPushNotification(call);
    m_sender->sendNudgePushNotification(nudge);
    // Both sandbox requests and the production one must arrive before any check.
    ASSERT_TRUE(m_standIn->waitForRequests(kSandboxPath, 2));
    ASSERT_TRUE(m_standIn->waitForRequests(kProductionPath, 1));

    struct Expected
    {
        QString path;
        QString pushType;
        QString topic;
        QJsonObject body;
    };
    const QList<Expected> expected = {
        {kSandboxPath + "ios-text", "alert", kTopic, ApnsClient::payload(text)},
        {kProductionPath + "ios-voip", "voip", kTopic + ".voip", ApnsClient::payload(call)},
        {kSandboxPath + "ios-nudge", "alert", kTopic, ApnsClient::payload(nudge)},
    };
    // apns-id must be a lowercase hyphenated UUID.
    const QRegularExpression uuidText("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    QStringList apnsIds;
    for (const Expected &row : expected) {
        SCOPED_TRACE(row.path.toStdString());
        const QList<PushServiceStandIn::Request> matching = m_standIn->requestsTo(row.path);
        ASSERT_EQ(matching.size(), 1);
        const PushServiceStandIn::Request &request = matching[0];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.httpVersion, "2");
        EXPECT_EQ(request.header("content-type"), "application/json");
        // APNs authorization uses a lowercase bearer prefix, unlike the FCM header in the next
        // test.
        EXPECT_EQ(request.header("authorization"), "bearer apns-1");
        EXPECT_EQ(request.header("apns-push-type"), row.pushType);
        EXPECT_EQ(request.header("apns-expiration"), "0");
        EXPECT_EQ(request.header("apns-priority"), "10");
        EXPECT_EQ(request.header("apns-topic"), row.topic);
        EXPECT_TRUE(uuidText.match(request.header("apns-id")).hasMatch()) << request.header("apns-id").toStdString();
        apnsIds.append(request.header("apns-id"));
        EXPECT_EQ(bodyObject(request), row.body);
        // A newline followed by four spaces shows the body is indented rather than compact JSON.
        EXPECT_TRUE(request.body.contains("\n    ")) << "indented JSON";
    }
    // Three ids remain after removing duplicates only if each request got its own.
    apnsIds.removeDuplicates();
    EXPECT_EQ(apnsIds.size(), 3) << "a fresh apns-id per request";
}

// FCM bodies wrap the message under a message key and go to one path for both kinds, with a
// content type carrying a UTF-8 suffix and a capitalised Bearer token.
TEST_F(PushNotificationSenderTest, FcmRequestsCarryTheMessageWithTheirHeaders)
{
    createSenderWithTokens();
    const TextMessagePushNotification text = textPush(ClientType::Android, "android-text");
    const CallPushNotification call = callPush(ClientType::Android, "android-call");
    m_sender->sendTextMessagePushNotificationNow(text);
    // Waiting for the first request before sending the second fixes their order, so requests[0] is
    // the text and requests[1] the call.
    ASSERT_TRUE(m_standIn->waitForRequests(kFcmPath, 1));
    m_sender->sendCallPushNotification(call);
    ASSERT_TRUE(m_standIn->waitForRequests(kFcmPath, 2));

    const QList<PushServiceStandIn::Request> requests = m_standIn->requestsTo(kFcmPath);
    EXPECT_EQ(bodyObject(requests[0]), QJsonObject({{"message", FcmClient::message(text)}}));
    EXPECT_EQ(bodyObject(requests[1]), QJsonObject({{"message", FcmClient::message(call)}}));
    for (const PushServiceStandIn::Request &request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, kFcmPath);
        EXPECT_EQ(request.header("content-type"), "application/json; UTF-8");
        EXPECT_EQ(request.header("authorization"), "Bearer fcm-1");
    }
    // Android pushes never reach the APNs paths.
    EXPECT_TRUE(m_standIn->requestsTo(kSandboxPath).isEmpty());
    EXPECT_TRUE(m_standIn->requestsTo(kProductionPath).isEmpty());
}

TEST_F(PushNotificationSenderTest, RefusalsAreLoggedOncePerRequestAndSuccessLogsNothing)
{
    createSenderWithTokens();
    LogCapture log;
    m_sender->sendTextMessagePushNotificationNow(textPush(ClientType::iOS, "ios-ok"));
    m_sender->sendTextMessagePushNotificationNow(textPush(ClientType::Android, "android-ok"));
    ASSERT_TRUE(m_standIn->waitForRequests(kSandboxPath, 1));
    ASSERT_TRUE(m_standIn->waitForRequests(kFcmPath, 1));
    // Gives late warnings time to appear before checking that success logged none; with an empty
    // text the check covers every warning.
    QTest::qWait(300);
    EXPECT_FALSE(log.contains(QtWarningMsg, QString())) << log.messages().join("\n").toStdString();

    // From here every request under /sandbox/ and /v1/ is refused with 400 and a JSON reason.
    ASSERT_TRUE(m_standIn->setAnswer("/sandbox/", 400, R"({"reason":"BadDeviceToken"})"));
    ASSERT_TRUE(m_standIn->setAnswer("/v1/", 400, R"({"error":{"code":400,"status":"INVALID_ARGUMENT"}})"));
    m_sender->sendTextMessagePushNotificationNow(textPush(ClientType::iOS, "ios-bad"));
    m_sender->sendNudgePushNotification(nudgePush(ClientType::iOS, "ios-bad"));
    m_sender->sendTextMessagePushNotificationNow(textPush(ClientType::Android, "android-bad"));
    // Two iOS refusals, the text and the nudge, plus one Android refusal; the wait ends once all
    // are logged or after 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return log.count("Unable to send push notification to iOS device.") >= 2
                && log.count("Cannot send push notification to Android device:") >= 1;
        },
        30000));
    // Extra time so that a duplicate log line would show in the exact counts below.
    QTest::qWait(300);
    EXPECT_EQ(log.count("Unable to send push notification to iOS device."), 2);
    EXPECT_EQ(log.count("Cannot send push notification to Android device:"), 1);
    // The iOS warning names the network error and puts the response body on the next line; the
    // Android warning appends the body after a semicolon.
    EXPECT_TRUE(log.contains(QtWarningMsg, " ( ProtocolInvalidOperationError )\n{\"reason\":\"BadDeviceToken\"}"))
        << log.messages().join("\n").toStdString();
    EXPECT_TRUE(log.contains(QtWarningMsg, "; {\"error\":{\"code\":400,\"status\":\"INVALID_ARGUMENT\"}}"));
    // The device token ios-bad must not appear in any message.
    EXPECT_FALSE(log.contains("ios-bad")) << "device tokens stay out of the log";
    EXPECT_TRUE(log.contains(QtDebugMsg, "Sending push notification for iOS device..."));
    EXPECT_TRUE(log.contains(QtDebugMsg, "Sending nudge push notification for iOS device..."));
}

// Desktop and web sessions get no pushes at all. Nudge, call and immediate text pushes to mobile
// go out without the delay queued text pushes get.
TEST_F(PushNotificationSenderTest, NudgeCallAndTestPushesGoAtOnceOnlyToMobileSessions)
{
    createSenderWithTokens();
    for (const ClientType desktopOrWeb : {ClientType(ClientType::Windows), ClientType(ClientType::Web), ClientType(ClientType::MacOS)}) {
        m_sender->sendTextMessagePushNotificationNow(textPush(desktopOrWeb, "desk"));
        m_sender->sendNudgePushNotification(nudgePush(desktopOrWeb, "desk"));
        m_sender->sendCallPushNotification(callPush(desktopOrWeb, "desk"));
        // This call queues a text push instead of sending it, so the queue has entries to drain
        // later.
        m_sender->sendTextMessagePushNotification(textPush(desktopOrWeb, "desk"));
    }
    QElapsedTimer sent;
    sent.start();
    m_sender->sendNudgePushNotification(nudgePush(ClientType::Android, "android-nudge"));
    m_sender->sendCallPushNotification(callPush(ClientType::iOS, "ios-call"));
    m_sender->sendTextMessagePushNotificationNow(textPush(ClientType::iOS, "ios-test"));
    ASSERT_TRUE(m_standIn->waitForRequests(kFcmPath, 1));
    ASSERT_TRUE(m_standIn->waitForRequests(kProductionPath, 1));
    ASSERT_TRUE(m_standIn->waitForRequests(kSandboxPath, 1));
    // All three mobile requests arriving within 4 seconds shows none waited in the text queue.
    EXPECT_LT(sent.elapsed(), 4000) << "not held back like a text push";

    // The desktop and web text pushes were queued; when they fall due they
    // are dropped by the client, so nothing else arrives. A little time for
    // a request they would have made to arrive.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return senderImpl()->textMessagePushNotificationQueue()->pendingCount() == 0; }, 30000));
    // Half a second for a request from the drained entries to arrive, had one been made.
    QTest::qWait(500);
    // One token request plus the Android nudge, iOS call and iOS text make 4.
    EXPECT_EQ(m_standIn->requests().size(), 4) << "the token request and the three mobile pushes";
}

TEST_F(PushNotificationSenderTest, WithPushOffNothingIsQueuedOrSent)
{
    createSenderWithTokens();
    setPushEnabled(false);
    m_sender->sendTextMessagePushNotification(textPush(ClientType::iOS, "ios"));
    m_sender->sendTextMessagePushNotificationNow(textPush(ClientType::Android, "android"));
    m_sender->sendNudgePushNotification(nudgePush(ClientType::iOS, "ios"));
    m_sender->sendCallPushNotification(callPush(ClientType::Android, "android"));
    EXPECT_EQ(senderImpl()->textMessagePushNotificationQueue()->pendingCount(), 0);
    QTest::qWait(1500);
    EXPECT_EQ(m_standIn->requests().size(), 1) << "the token request alone";
}

} // namespace push_notification_sender_test
