#pragma once

#include "push_notification_sender/impl/push_token.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace push_notification_sender_impl {

// The token service's answer:
//   {"tokens": {"apns": {"access_token": "...", "expiration_time": <ms>},
//               "fcm": {...}},
//    "server_error": {"code": <int>, "details": "..."}}
// Every member is optional. The error is read for completeness only.
class PushTokenServiceReply
{
public:
    // Codes the service is known to send; anything else is read as Other.
    enum ErrorCode : qint32 { NoError = 0, Other = 100 };

    // Never fails: bytes that are not JSON log "Invalid json" with the
    // parser's text at critical level and give two null tokens; a member that
    // is missing, not an object or empty gives a null token. An expiration
    // time is milliseconds since the epoch (UTC), as a number or as text
    // holding one; anything else counts as 0.
    static PushTokenServiceReply fromJson(const QByteArray &json);

    const PushToken &apnsToken() const { return m_apnsToken; }
    const PushToken &fcmToken() const { return m_fcmToken; }
    qint32 errorCode() const { return m_errorCode; }
    const QString &errorText() const { return m_errorText; }

private:
    PushToken m_apnsToken;
    PushToken m_fcmToken;
    qint32 m_errorCode = NoError;
    QString m_errorText;
};

} // namespace push_notification_sender_impl
