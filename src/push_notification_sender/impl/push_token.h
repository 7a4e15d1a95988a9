#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace push_notification_sender_impl {

// One access token of a push service as the token service issued it. The
// null token (none received) has an empty access token.
class PushToken
{
public:
    PushToken() = default;
    PushToken(const QByteArray &accessToken, const QDateTime &expirationTime);

    bool isNull() const { return m_isNull; }
    const QByteArray &accessToken() const { return m_accessToken; }
    const QDateTime &expirationTime() const { return m_expirationTime; }

    // Whole seconds from nowUtcMillis to the expiration, rounded toward zero;
    // 0 for an invalid expiration time.
    qint64 secondsLeft(qint64 nowUtcMillis) const;

    // The access token is a credential: only its length is printed.
    QString toString() const;

    friend bool operator==(const PushToken &a, const PushToken &b) = default;

private:
    bool m_isNull = true;
    QByteArray m_accessToken;
    QDateTime m_expirationTime;
};

} // namespace push_notification_sender_impl
