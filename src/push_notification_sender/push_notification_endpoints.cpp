/*
 * Builds endpoint records in three ways: fixed production values, those same values overridden one
 * by one from the environment, and a readable dump for logs. Only the five-argument constructor
 * marks a record non-null; the default constructor leaves it null.
 */
#include "push_notification_sender/push_notification_endpoints.h"

#include <QtCore/QByteArray>

namespace {

// An unset variable and one set to the empty string both give the fallback, so the environment can
// replace an endpoint but never blank it out.
QString environmentOr(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

} // namespace

// Any record built from explicit values is non-null, even when every string is empty; isNull()
// tells only whether the record was default-constructed.
PushNotificationEndpoints::PushNotificationEndpoints(const QString &pushTokenServiceBaseUrl,
                                                     const QString &apnsProductionBaseUrl,
                                                     const QString &apnsSandboxBaseUrl, const QString &apnsTopic,
                                                     const QString &fcmSendUrl)
    : m_isNull(false)
    , m_pushTokenServiceBaseUrl(pushTokenServiceBaseUrl)
    , m_apnsProductionBaseUrl(apnsProductionBaseUrl)
    , m_apnsSandboxBaseUrl(apnsSandboxBaseUrl)
    , m_apnsTopic(apnsTopic)
    , m_fcmSendUrl(fcmSendUrl)
{
}

PushNotificationEndpoints PushNotificationEndpoints::builtIn()
{
    return PushNotificationEndpoints(QStringLiteral("https://pushtoken.kestro.app"),
                                     QStringLiteral("https://api.push.apple.com"),
                                     QStringLiteral("https://api.sandbox.push.apple.com"),
                                     QStringLiteral("app.kestro.messenger"),
                                     QStringLiteral("https://fcm.googleapis.com/v1/projects/kestro-messenger/messages:send"));
}

// Each variable is read on its own, so overriding only the sandbox base keeps the other four at
// their built-in values.
PushNotificationEndpoints PushNotificationEndpoints::fromEnvironment()
{
    const PushNotificationEndpoints defaults = builtIn();
    return PushNotificationEndpoints(environmentOr("KESTRO_PUSH_TOKEN_BASE_URL", defaults.m_pushTokenServiceBaseUrl),
                                     environmentOr("KESTRO_APNS_PRODUCTION_URL", defaults.m_apnsProductionBaseUrl),
                                     environmentOr("KESTRO_APNS_SANDBOX_URL", defaults.m_apnsSandboxBaseUrl),
                                     environmentOr("KESTRO_APNS_TOPIC", defaults.m_apnsTopic),
                                     environmentOr("KESTRO_FCM_SEND_URL", defaults.m_fcmSendUrl));
}

QString PushNotificationEndpoints::toString() const
{
    // A null record prints as a fixed marker rather than five empty fields, so a log tells an
    // unset record from one holding empty strings.
    if (m_isNull)
        return QStringLiteral("PushNotificationEndpoints[Null]");
    return QStringLiteral("PushNotificationEndpoints[m_pushTokenServiceBaseUrl=%1, m_apnsProductionBaseUrl=%2, "
                          "m_apnsSandboxBaseUrl=%3, m_apnsTopic=%4, m_fcmSendUrl=%5]")
        .arg(m_pushTokenServiceBaseUrl, m_apnsProductionBaseUrl, m_apnsSandboxBaseUrl, m_apnsTopic, m_fcmSendUrl);
}
