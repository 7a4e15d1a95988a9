#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtNetwork/QSslError>

class CallPushNotification;
class NudgePushNotification;
class QNetworkAccessManager;
class TextMessagePushNotification;

namespace push_notification_sender_impl {

class PushTokenManager;

// Posts one message per call to the FCM send endpoint, authorised with the
// FCM token held at that moment. With a session key everything private goes
// encrypted in "data"; without one a generic notification (or, for a call,
// the call data in the clear) is sent. Failures are logged once per request;
// nothing is retried or returned. Main thread only.
class FcmClient : public QObject
{
    Q_OBJECT

public:
    FcmClient(PushTokenManager *pushTokenManager, const QString &sendUrl, QObject *parent);
    ~FcmClient() override;

    void send(const TextMessagePushNotification &notification);
    void send(const NudgePushNotification &notification);
    void send(const CallPushNotification &notification);

    // The "message" objects the sends post, for the three kinds.
    static QJsonObject message(const TextMessagePushNotification &notification);
    static QJsonObject message(const NudgePushNotification &notification);
    static QJsonObject message(const CallPushNotification &notification);

private slots:
    void onNetworkReplyFinished();
    void onSslErrors(const QList<QSslError> &errors);

private:
    void sendRequest(const QJsonObject &requestObject);

    PushTokenManager *m_pushTokenManager;
    const QUrl m_sendUrl;
    QNetworkAccessManager *m_networkAccessManager;
};

} // namespace push_notification_sender_impl
