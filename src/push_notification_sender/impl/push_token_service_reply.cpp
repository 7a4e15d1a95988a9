/*
 * Parses the token service's JSON into a PushTokenServiceReply holding one token per service and
 * an optional error. Tokens are read only from a non-empty "tokens" object, the error only from a
 * "server_error" object, with its code narrowed to the known values.
 */
#include "push_notification_sender/impl/push_token_service_reply.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

namespace push_notification_sender_impl {

namespace {

// Example: 5000 as a number or " 5000 " as text give 5000; 12.5 as a number is not a whole value,
// so toInteger gives 0, and "12.5" as text fails toLongLong and gives 0.
qint64 expirationMillis(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toInteger();
    if (value.isString()) {
        bool ok = false;
        const qint64 millis = value.toString().trimmed().toLongLong(&ok);
        return ok ? millis : 0;
    }
    return 0;
}

PushToken pushTokenFromJson(const QJsonValue &value)
{
    // toObject gives an empty object for any non-object value, so a missing member and a wrong
    // type both end in the null token below.
    const QJsonObject object = value.toObject();
    if (object.isEmpty())
        return PushToken();
    // An object that exists but lacks both fields still yields a non-null token with an empty
    // access token and an expiration at the epoch, which needsRenewal then treats as long expired.
    return PushToken(object.value(QLatin1String("access_token")).toString().toUtf8(),
                     QDateTime::fromMSecsSinceEpoch(expirationMillis(object.value(QLatin1String("expiration_time"))),
                                                    Qt::UTC));
}

// Any value not listed is logged at critical level and mapped to Other, so m_errorCode only ever
// holds 0 to 5 or Other.
qint32 knownErrorCode(qint32 code)
{
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case PushTokenServiceReply::Other:
        return code;
    default:
        qCritical() << "Unhandled case:" << code;
        return PushTokenServiceReply::Other;
    }
}

} // namespace

PushTokenServiceReply PushTokenServiceReply::fromJson(const QByteArray &json)
{
    PushTokenServiceReply reply;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // On a parse failure the reply stays default-constructed: two null tokens and error code
    // NoError.
    if (parseError.error != QJsonParseError::NoError) {
        qCritical().noquote() << "Invalid json" << parseError.errorString();
        return reply;
    }
    // A document whose top level is an array gives an empty root object, so nothing is read and
    // the reply stays default.
    const QJsonObject root = document.object();
    const QJsonObject tokens = root.value(QLatin1String("tokens")).toObject();
    if (!tokens.isEmpty()) {
        reply.m_fcmToken = pushTokenFromJson(tokens.value(QLatin1String("fcm")));
        reply.m_apnsToken = pushTokenFromJson(tokens.value(QLatin1String("apns")));
    }
    const QJsonValue serverError = root.value(QLatin1String("server_error"));
    if (serverError.isObject()) {
        const QJsonObject error = serverError.toObject();
        // A missing or non-numeric code reads as 0.
        reply.m_errorCode = knownErrorCode(error.value(QLatin1String("code")).toInt());
        reply.m_errorText = error.value(QLatin1String("details")).toString();
    }
    return reply;
}

} // namespace push_notification_sender_impl
