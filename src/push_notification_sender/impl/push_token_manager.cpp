/*
 * Keeps the APNs and FCM access tokens current by polling the token service. The property watcher
 * re-applies the push option whenever it changes: when on, the minute timer runs and a request is
 * queued for the next event-loop turn; when off, the timer stops. Each tick asks needsRenewal and,
 * if so, issues a GET whose reply replaces both tokens together. Requests are not serialised, so
 * when several overlap the one finishing last decides the tokens.
 */
#include "push_notification_sender/impl/push_token_manager.h"

#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "permission_watchers/engine_readers/server_property_watcher.h"
#include "persistent_data_entities/server_options/push_notification_options.h"
#include "push_notification_sender/impl/push_token_service_reply.h"
#include "push_notification_sender/impl/push_version.h"
#include "qtaux/qtaux_core/timers/green_timer.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace push_notification_sender_impl {

namespace {

// Checking once a minute with a ten-minute margin leaves about ten attempts before a held token
// runs out.
constexpr qint64 kRenewalCheckIntervalMillis = 60000;
constexpr qint64 kRenewalMarginSeconds = 600;

QUrl pushTokensUrl(const QString &baseUrl)
{
    QUrl url(baseUrl + QStringLiteral("/pushtoken/api/v1/push_tokens"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("kestro-version"), kKestroVersion.toString());
    url.setQuery(query);
    return url;
}

} // namespace

PushTokenManager::PushTokenManager(Engine *engine, const QString &pushTokenServiceBaseUrl, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_tokensUrl(pushTokensUrl(pushTokenServiceBaseUrl))
    , m_networkAccessManager(new QNetworkAccessManager(this))
    , m_renewalTimer(new GreenTimer(this))
    , m_pushOptionsWatcher(nullptr)
{
    // Replies are deleted after their finished signal, so the reply lambdas below must not keep
    // the pointer.
    m_networkAccessManager->setAutoDeleteReplies(true);
    connect(m_renewalTimer, &GreenTimer::timeout, this, &PushTokenManager::refreshTokensIfNeeded);
    // The watcher is created after the timer and network manager, so applyPushNotificationOptions,
    // called right below, finds both ready.
    m_pushOptionsWatcher = new ServerPropertyWatcher(ServerPropertyType::PushNotificationOptions, m_engine, this);
    connect(m_pushOptionsWatcher, &ServerPropertyWatcher::serverPropertyChanged, this,
            &PushTokenManager::applyPushNotificationOptions);
    // Called once here so the option in force at construction takes effect without waiting for a
    // change signal.
    applyPushNotificationOptions();
}

PushTokenManager::~PushTokenManager() = default;

// Example: with both tokens present and 900 and 599 seconds left, the second is under 600, so
// renewal is asked; an expired token gives a negative count and renews too.
bool PushTokenManager::needsRenewal(const PushToken &apnsToken, const PushToken &fcmToken, qint64 nowUtcMillis)
{
    if (apnsToken.isNull() || fcmToken.isNull())
        return true;
    return apnsToken.secondsLeft(nowUtcMillis) < kRenewalMarginSeconds
        || fcmToken.secondsLeft(nowUtcMillis) < kRenewalMarginSeconds;
}

void PushTokenManager::applyPushNotificationOptions()
{
    if (m_engine->serverPropertyEngine()->pushNotificationOptions().isPushNotificationsEnabled()) {
        m_renewalTimer->start(kRenewalCheckIntervalMillis);
        // Deferred through a zero timer so the request is made after the caller returns; every
        // switch to on restarts the timer and queues one more request.
        QTimer::singleShot(0, this, &PushTokenManager::requestTokens);
    } else {
        // The tokens are kept, so after switching back on they can be used until the queued
        // request answers.
        m_renewalTimer->stop();
        qDebug() << "Push notifications disabled.";
    }
}

void PushTokenManager::refreshTokensIfNeeded()
{
    if (needsRenewal(m_apnsToken, m_fcmToken, QDateTime::currentMSecsSinceEpoch()))
        requestTokens();
}

void PushTokenManager::requestTokens()
{
    QNetworkReply *reply = m_networkAccessManager->get(QNetworkRequest(m_tokensUrl));
    // The token service may sit behind a certificate the server cannot verify.
    connect(reply, &QNetworkReply::sslErrors, reply, [reply] { reply->ignoreSslErrors(); });
    // The lambda is bound to this object's lifetime; the reply is still alive inside it because
    // deletion follows the finished signal.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onTokensReplyFinished(reply); });
}

void PushTokenManager::onTokensReplyFinished(QNetworkReply *reply)
{
    // On failure the held tokens stay as they were.
    if (reply->error() != QNetworkReply::NoError) {
        // The query carries nothing secret, but the address is what the
        // administrator has to open, so it is logged without it.
        const QString url = reply->request().url().toString();
        // Everything from '?' on is cut; with no '?' indexOf gives -1 and left(-1) returns the
        // whole URL.
        qWarning().noquote() << QStringLiteral("Can't access the pushtoken API at: \"%1\". Likely you need to open "
                                               "this address in the firewall. Push notifications for mobile clients "
                                               "will not work until this issue is resolved.")
                                    .arg(url.left(url.indexOf(QLatin1Char('?'))));
        return;
    }
    const PushTokenServiceReply serviceReply = PushTokenServiceReply::fromJson(reply->readAll());
    // Both tokens are overwritten, so a reply carrying only one nulls the other, and the next
    // tick's needsRenewal asks again.
    m_apnsToken = serviceReply.apnsToken();
    m_fcmToken = serviceReply.fcmToken();
    // Only a reply without either token is reported as a failure; one token alone counts as
    // success for logging.
    if (m_apnsToken.isNull() && m_fcmToken.isNull()) {
        qWarning() << "The pushtoken API replied without any push token. Push notifications for mobile clients will "
                      "not work until tokens are received.";
        return;
    }
    qDebug() << "Push tokens received successfully. Push notifications will work on Android and iOS devices.";
}

} // namespace push_notification_sender_impl
