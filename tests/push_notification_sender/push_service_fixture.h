/*
 * Test base that builds an engine on a database in a temporary directory and starts a local HTTPS
 * push server before each test, then lets each test create the push sender against that server.
 * SetUp must finish before createSender, because the sender needs both the engine and the server's
 * base URL. TearDown destroys the sender first, then the engine, then the server. The helpers
 * build token-service replies and sample text, nudge and call notifications carrying the engine's
 * server id, and reach into the sender's implementation for its token manager.
 */
#pragma once

// An engine over a temporary database and a trusted push stand-in that plays
// the token service, APNs (production under "/production", sandbox under
// "/sandbox") and FCM.

#include "engine/engine.h"
#include "engine/impl/engine_impl.h"
#include "engine/server_property_engine.h"
#include "persistent_data_entities/server_options/push_notification_options.h"
#include "push_notification_sender/call_push_notification.h"
#include "push_notification_sender/impl/push_notification_sender_impl.h"
#include "push_notification_sender/impl/push_token_manager.h"
#include "push_notification_sender/nudge_push_notification.h"
#include "push_notification_sender/push_notification_endpoints.h"
#include "push_notification_sender/push_notification_sender.h"
#include "push_notification_sender/text_message_push_notification.h"
#include "push_service_stand_in.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace push_service_test {

// Path prefixes that PushServiceStandIn matches with startsWith. The production and sandbox ones
// sit under the "/production" and "/sandbox" bases that endpoints() builds.
inline const QString kTokensPath = QStringLiteral("/pushtoken/api/v1/push_tokens");
inline const QString kProductionPath = QStringLiteral("/production/3/device/");
inline const QString kSandboxPath = QStringLiteral("/sandbox/3/device/");
inline const QString kFcmPath = QStringLiteral("/v1/projects/kestro-test/messages:send");
inline const QString kTopic = QStringLiteral("app.kestro.test");

// Builds the body of a token-service reply: a "tokens" object with an "apns" and an "fcm" member
// that share one expiration, in milliseconds since the epoch, counted from now. For example,
// validForMillis 3600000 gives tokens that expire an hour after the call, well past the ten-minute
// renewal margin the tests rely on.
inline QByteArray tokensReply(const QString &apns, const QString &fcm, qint64 validForMillis)
{
    const qint64 expiration = QDateTime::currentMSecsSinceEpoch() + validForMillis;
    const QJsonObject tokens{
        {QStringLiteral("apns"), QJsonObject{{QStringLiteral("access_token"), apns},
                                             {QStringLiteral("expiration_time"), expiration}}},
        {QStringLiteral("fcm"), QJsonObject{{QStringLiteral("access_token"), fcm},
                                            {QStringLiteral("expiration_time"), expiration}}},
    };
    return QJsonDocument(QJsonObject{{QStringLiteral("tokens"), tokens}}).toJson(QJsonDocument::Compact);
}

class PushServiceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a valid temporary directory the database path below would be unusable.
        ASSERT_TRUE(m_dir.isValid());
        // The fixture never deletes m_storage itself; it is handed to EngineImpl on the next line.
        m_storage = new StorageImpl(m_dir.filePath("kestro_server_database_v9.db"), nullptr);
        m_engine = std::make_unique<engine_impl::EngineImpl>(m_storage, nullptr);
        m_standIn = std::make_unique<PushServiceStandIn>();
        // The server is started by its constructor; if it isn't listening, the test stops and
        // prints the reason the server reported.
        ASSERT_TRUE(m_standIn->isListening()) << m_standIn->startError().toStdString();
        // Puts the test CA into the default TLS configuration so that HTTPS requests to the
        // trusted server verify. The CA is loaded at most once per process, and this call throws
        // if loading failed.
        PushServiceStandIn::trustTestCa();
        // Cached so that every notification helper stamps the same server id into its push.
        m_serverId = m_engine->serverPropertyEngine()->serverId();
    }

    void TearDown() override
    {
        // The sender, which was created with the engine and points at the server, is destroyed
        // before either of them.
        m_sender.reset();
        m_engine.reset();
        m_standIn.reset();
    }

    PushNotificationEndpoints endpoints(const PushServiceStandIn &standIn) const
    {
        // Every address points at the one given server and differs only by path, so a single
        // recorder sees token, APNs and FCM traffic.
        const QString base = standIn.baseUrl();
        return PushNotificationEndpoints(base, base + "/production", base + "/sandbox", kTopic, base + kFcmPath);
    }

    // A sender whose token service answers with the given tokens; returns
    // once they are held.
    void createSenderWithTokens(const QString &apns = "apns-1", const QString &fcm = "fcm-1")
    {
        // The answer has to be in place before the sender exists, because its first token request
        // goes out as soon as the event loop turns.
        ASSERT_TRUE(m_standIn->setAnswer(kTokensPath, 200, tokensReply(apns, fcm, 3600000)));
        createSender();
        // Waits, for up to 30 s, on the FCM token alone; the APNs token comes in the same reply.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tokenManager()->fcmAccessToken() == fcm.toUtf8(); }, 30000));
    }

    void createSender()
    {
        // Replaces any earlier sender; m_sender takes the raw pointer that create() returns.
        m_sender.reset(PushNotificationSender::create(m_engine.get(), endpoints(*m_standIn), nullptr));
    }

    push_notification_sender_impl::PushNotificationSenderImpl *senderImpl() const
    {
        // tokenManager() calls through this result without a check, so a sender must have been
        // created first, and of the implementation type.
        return qobject_cast<push_notification_sender_impl::PushNotificationSenderImpl *>(m_sender.get());
    }

    push_notification_sender_impl::PushTokenManager *tokenManager() const { return senderImpl()->pushTokenManager(); }

    void setPushEnabled(bool enabled)
    {
        // Stored through the server property engine; the token tests show the token manager
        // reacting to it at once, by stopping or restarting renewal.
        m_engine->serverPropertyEngine()->setPushNotificationOptions(PushNotificationOptions(enabled));
    }

    // Defaults to non-production, so iOS text pushes land under kSandboxPath. userId and
    // textMessageId can be varied to tell pushes apart.
    TextMessagePushNotification textPush(const ClientType &clientType, const QString &deviceToken, qint64 userId = 2,
                                         qint64 textMessageId = 500, bool production = false) const
    {
        return TextMessagePushNotification(clientType, "alice", "hello", deviceToken, 0, m_serverId, userId, 10,
                                           textMessageId, production, QByteArray());
    }

    // Always non-production, so iOS nudges go to the sandbox path.
    NudgePushNotification nudgePush(const ClientType &clientType, const QString &deviceToken) const
    {
        return NudgePushNotification(clientType, "alice", "alice is calling you", deviceToken, m_serverId, 1, 10,
                                     false, QByteArray());
    }

    // Unlike the other two helpers this defaults to production, so iOS calls go under
    // kProductionPath. The call carries a fixed 16-byte value.
    CallPushNotification callPush(const ClientType &clientType, const QString &deviceToken,
                                  bool production = true) const
    {
        return CallPushNotification(clientType, QByteArray(16, '\x11'), m_serverId, deviceToken, "alice", 1, 2, 10,
                                    production, QByteArray());
    }

    // Declared first so it is destroyed last, after every member that may use files inside it.
    QTemporaryDir m_dir;
    Storage *m_storage = nullptr;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<PushServiceStandIn> m_standIn;
    std::unique_ptr<PushNotificationSender> m_sender;
    QByteArray m_serverId;
};

} // namespace push_service_test
