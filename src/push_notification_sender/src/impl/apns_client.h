#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtNetwork/QSslError>

class CallPushNotification;
class NudgePushNotification;
class QNetworkAccessManager;
class TextMessagePushNotification;

namespace push_notification_sender_impl {

class PushTokenManager;

// Posts one notification per call to APNs over HTTP/2 (production or sandbox
// by the record's flag), authorised with the APNs token held at that moment.
// What the app must keep private travels encrypted when the session set a
// key. Failures are logged once per request; nothing is retried or returned.
// Main thread only.
class ApnsClient : public QObject
{
    Q_OBJECT

public:
    ApnsClient(PushTokenManager *pushTokenManager, const QString &productionBaseUrl, const QString &sandboxBaseUrl,
               const QString &topic, QObject *parent);
    ~ApnsClient() override;

    void send(const TextMessagePushNotification &notification);
    void send(const NudgePushNotification &notification);
    void send(const CallPushNotification &notification);

    // The bodies the sends post, for the three kinds.
    static QJsonObject payload(const TextMessagePushNotification &notification);
    static QJsonObject payload(const NudgePushNotification &notification);
    static QJsonObject payload(const CallPushNotification &notification);

private slots:
    void onNetworkReplyFinished();
    void onSslErrors(const QList<QSslError> &errors);

private:
    void sendRequest(const QString &pushType, const QString &topic, const QString &deviceToken,
                     const QJsonObject &payload, bool isProduction);

    PushTokenManager *m_pushTokenManager;
    const QString m_productionBaseUrl;
    const QString m_sandboxBaseUrl;
    const QString m_topic;
    const QString m_voipTopic;
    QNetworkAccessManager *m_networkAccessManager;
};

} // namespace push_notification_sender_impl
