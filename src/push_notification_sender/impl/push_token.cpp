#include "push_notification_sender/impl/push_token.h"

#include <QtCore/QtNumeric>

#include <limits>

namespace push_notification_sender_impl {

PushToken::PushToken(const QByteArray &accessToken, const QDateTime &expirationTime)
    : m_isNull(false)
    , m_accessToken(accessToken)
    , m_expirationTime(expirationTime)
{
}

qint64 PushToken::secondsLeft(qint64 nowUtcMillis) const
{
    if (!m_expirationTime.isValid())
        return 0;
    qint64 millisLeft = 0;
    // The expiration comes from outside: an absurd one must not overflow.
    if (qSubOverflow(m_expirationTime.toMSecsSinceEpoch(), nowUtcMillis, &millisLeft))
        return nowUtcMillis > 0 ? std::numeric_limits<qint64>::min() / 1000 : std::numeric_limits<qint64>::max() / 1000;
    // C++ integer division rounds toward zero, also for a past expiration.
    return millisLeft / 1000;
}

QString PushToken::toString() const
{
    if (m_isNull)
        return QStringLiteral("PushToken[Null]");
    return QStringLiteral("PushToken[m_accessToken.size()=%1, m_expirationTime=%2]")
        .arg(m_accessToken.size())
        .arg(m_expirationTime.toString(Qt::ISODateWithMs));
}

} // namespace push_notification_sender_impl
