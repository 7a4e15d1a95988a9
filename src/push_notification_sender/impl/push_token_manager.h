#pragma once

#include "push_notification_sender/impl/push_token.h"

#include <QtCore/QObject>
#include <QtCore/QUrl>

class Engine;
class GreenTimer;
class QNetworkAccessManager;
class QNetworkReply;
class ServerPropertyWatcher;

namespace push_notification_sender_impl {

// Holds the APNs and FCM access tokens the push clients send with each
// request. While push notifications are on it asks the token service at once
// and then, every minute, again whenever a token is missing or has less than
// ten minutes left. Switching push off stops the renewal and keeps the
// tokens. A failed request keeps the tokens held; requests are never retried
// other than by the next check.
//
// The token service's certificate is not verified. Main thread only; the
// engine must outlive the manager.
class PushTokenManager : public QObject
{
    Q_OBJECT

public:
    // Applies the current push option at once (push on: a request on the
    // next turn of the event loop).
    PushTokenManager(Engine *engine, const QString &pushTokenServiceBaseUrl, QObject *parent);
    ~PushTokenManager() override;

    // Empty while the token is null.
    QByteArray apnsAccessToken() const { return m_apnsToken.accessToken(); }
    QByteArray fcmAccessToken() const { return m_fcmToken.accessToken(); }
    const PushToken &apnsToken() const { return m_apnsToken; }
    const PushToken &fcmToken() const { return m_fcmToken; }

    // True when either token is null or has less than 600 whole seconds left.
    static bool needsRenewal(const PushToken &apnsToken, const PushToken &fcmToken, qint64 nowUtcMillis);

public slots:
    void applyPushNotificationOptions();
    // The renewal check of each timer tick.
    void refreshTokensIfNeeded();
    void requestTokens();

private slots:
    void onTokensReplyFinished(QNetworkReply *reply);

private:
    Engine *m_engine;
    const QUrl m_tokensUrl;
    QNetworkAccessManager *m_networkAccessManager;
    GreenTimer *m_renewalTimer;
    PushToken m_apnsToken;
    PushToken m_fcmToken;
    ServerPropertyWatcher *m_pushOptionsWatcher;
};

} // namespace push_notification_sender_impl
