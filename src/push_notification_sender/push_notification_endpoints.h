#pragma once

#include <QtCore/QString>

// Where the push sender sends: the push-token service's base (scheme and
// host), the APNs production and sandbox bases, the APNs topic (the iOS app's
// bundle identifier; calls use it with ".voip" appended) and the full FCM send
// URL of the app's Firebase project.
//
// The default-constructed record is null and names nothing; builtIn() holds
// the production services.
class PushNotificationEndpoints
{
public:
    PushNotificationEndpoints() = default;
    PushNotificationEndpoints(const QString &pushTokenServiceBaseUrl, const QString &apnsProductionBaseUrl,
                              const QString &apnsSandboxBaseUrl, const QString &apnsTopic,
                              const QString &fcmSendUrl);

    static PushNotificationEndpoints builtIn();
    // builtIn(), each value replaced by its environment variable when that is
    // set and not empty: KESTRO_PUSH_TOKEN_BASE_URL, KESTRO_APNS_PRODUCTION_URL,
    // KESTRO_APNS_SANDBOX_URL, KESTRO_APNS_TOPIC, KESTRO_FCM_SEND_URL.
    static PushNotificationEndpoints fromEnvironment();

    bool isNull() const { return m_isNull; }
    const QString &pushTokenServiceBaseUrl() const { return m_pushTokenServiceBaseUrl; }
    const QString &apnsProductionBaseUrl() const { return m_apnsProductionBaseUrl; }
    const QString &apnsSandboxBaseUrl() const { return m_apnsSandboxBaseUrl; }
    const QString &apnsTopic() const { return m_apnsTopic; }
    const QString &fcmSendUrl() const { return m_fcmSendUrl; }

    QString toString() const;

    friend bool operator==(const PushNotificationEndpoints &a, const PushNotificationEndpoints &b) = default;

private:
    bool m_isNull = true;
    QString m_pushTokenServiceBaseUrl;
    QString m_apnsProductionBaseUrl;
    QString m_apnsSandboxBaseUrl;
    QString m_apnsTopic;
    QString m_fcmSendUrl;
};
