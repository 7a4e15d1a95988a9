/*
 * Tests that push notification endpoints come from built-in values unless environment variables
 * override them. It also checks that a KestroServer built while the variables point at the
 * fixture's m_standIn sends its token request and pushes there. EnvironmentOverride sets or clears
 * the five variables for one scope and restores them on destruction, so each test leaves the
 * environment as the test main set it.
 */
#include "kestro_server_core/kestro_server.h"
#include "kestro_server_core/kestro_server_settings.h"
#include "push_service_fixture.h"

#include <QtTest/QTest>

#include <map>

namespace push_notification_endpoints_test {

using namespace push_service_test;

// The complete set of variables EnvironmentOverride saves and replaces; a variable not listed here
// is neither cleared nor restored.
const char *const kVariables[] = {"KESTRO_PUSH_TOKEN_BASE_URL", "KESTRO_APNS_PRODUCTION_URL",
                                  "KESTRO_APNS_SANDBOX_URL", "KESTRO_APNS_TOPIC", "KESTRO_FCM_SEND_URL"};

// Sets the variables for one test and puts back what the test main set.
class EnvironmentOverride
{
public:
    // Every listed variable absent from values is unset, so each test sees only the overrides it
    // names. Saving the set flag before changing anything lets the destructor tell an unset
    // variable from one set to an empty value.
    explicit EnvironmentOverride(const std::map<std::string, QByteArray> &values)
    {
        for (const char *name : kVariables) {
            m_saved[name] = qgetenv(name);
            m_wasSet[name] = qEnvironmentVariableIsSet(name);
            const auto it = values.find(name);
            if (it == values.end())
                qunsetenv(name);
            else
                qputenv(name, it->second);
        }
    }
    ~EnvironmentOverride()
    {
        for (const char *name : kVariables) {
            if (m_wasSet[name])
                qputenv(name, m_saved[name]);
            else
                qunsetenv(name);
        }
    }

private:
    // Saved value and whether the variable was set, keyed by variable name.
    std::map<std::string, QByteArray> m_saved;
    std::map<std::string, bool> m_wasSet;
};

TEST(PushNotificationEndpointsTest, EachVariableOverridesItsValueAndAnEmptyOneDoesNot)
{
    const PushNotificationEndpoints builtIn = PushNotificationEndpoints::builtIn();
    EXPECT_FALSE(builtIn.isNull());
    // Every built-in URL must use https.
    for (const QString &url : {builtIn.pushTokenServiceBaseUrl(), builtIn.apnsProductionBaseUrl(),
                               builtIn.apnsSandboxBaseUrl(), builtIn.fcmSendUrl()})
        EXPECT_TRUE(url.startsWith("https://")) << url.toStdString();
    EXPECT_FALSE(builtIn.apnsTopic().isEmpty());
    {
        // With none of the variables set, fromEnvironment() equals builtIn().
        EnvironmentOverride none({});
        EXPECT_EQ(PushNotificationEndpoints::fromEnvironment(), builtIn);
    }
    {
        // A set variable replaces its value, while an empty one such as KESTRO_FCM_SEND_URL keeps
        // the built-in value, as do untouched variables.
        EnvironmentOverride some({{"KESTRO_APNS_TOPIC", "com.example.app"}, {"KESTRO_FCM_SEND_URL", ""}});
        const PushNotificationEndpoints endpoints = PushNotificationEndpoints::fromEnvironment();
        EXPECT_EQ(endpoints.apnsTopic(), "com.example.app");
        EXPECT_EQ(endpoints.fcmSendUrl(), builtIn.fcmSendUrl());
        EXPECT_EQ(endpoints.apnsProductionBaseUrl(), builtIn.apnsProductionBaseUrl());
    }
}

class ServerPushSenderTest : public PushServiceFixture
{
};

TEST_F(ServerPushSenderTest, TheServerSendsThroughTheEndpointsOfTheEnvironment)
{
    // The token answer is set before the server exists, because the server requests tokens on its
    // own once created; the reply carries APNs token apns-s and FCM token fcm-s.
    ASSERT_TRUE(m_standIn->setAnswer(kTokensPath, 200, tokensReply("apns-s", "fcm-s", 3600000)));
    const QString base = m_standIn->baseUrl();
    EnvironmentOverride environment({{"KESTRO_PUSH_TOKEN_BASE_URL", base.toUtf8()},
                                     {"KESTRO_APNS_PRODUCTION_URL", (base + "/production").toUtf8()},
                                     {"KESTRO_APNS_SANDBOX_URL", (base + "/sandbox").toUtf8()},
                                     {"KESTRO_APNS_TOPIC", "app.kestro.server"},
                                     {"KESTRO_FCM_SEND_URL", (base + kFcmPath).toUtf8()}});
    // Port 0 and an attachments folder in the fixture directory; the sender the server creates has
    // the server as parent.
    auto server = std::make_unique<KestroServer>(
        KestroServerSettings(HostPort("127.0.0.1", 0), false, m_dir.filePath("attachments"), 3600, 7200),
        m_engine.get(), nullptr);
    PushNotificationSender *sender = server->pushNotificationSender();
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(sender->parent(), server.get());

    ASSERT_TRUE(m_standIn->waitForRequests(kTokensPath, 1));
    // The sender must hold the APNs token before pushes are sent so they carry it; polls for up to
    // 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto *impl = qobject_cast<push_notification_sender_impl::PushNotificationSenderImpl *>(sender);
            return impl->pushTokenManager()->apnsAccessToken() == "apns-s";
        },
        30000));
    sender->sendCallPushNotification(callPush(ClientType::iOS, "ios-voip", true));
    sender->sendNudgePushNotification(nudgePush(ClientType::Android, "android-nudge"));
    ASSERT_TRUE(m_standIn->waitForRequests(kProductionPath, 1));
    ASSERT_TRUE(m_standIn->waitForRequests(kFcmPath, 1));
    // The call push flagged true goes to the production path, with the configured topic plus .voip
    // as its apns-topic.
    EXPECT_EQ(m_standIn->requestsTo(kProductionPath)[0].header("apns-topic"), "app.kestro.server.voip");
    EXPECT_EQ(m_standIn->requestsTo(kFcmPath)[0].header("authorization"), "Bearer fcm-s");
    // Destroys the server inside the test, while the fixture's engine and directory still exist.
    server.reset();
}

} // namespace push_notification_endpoints_test
