/*
 * Formats a permission answer as a sentence for logs and clients, with the reason shown only for a
 * denial.
 */
#include "permission_watchers/permission.h"

Permission::Permission(bool isGranted, const QString &reason)
    : m_isGranted(isGranted)
    , m_reason(reason)
{
}

QString Permission::toString() const
{
    QString text = QStringLiteral("Permission ");
    if (m_isGranted) {
        text += QLatin1String("granted");
    } else {
        text += QLatin1String("denied");
        if (!m_reason.isEmpty()) {
            text += QLatin1String(": ") + m_reason;
        }
    }
    // Example: the reason "UserStatus must be active." yields "Permission denied: UserStatus must
    // be active." with a single stop.
    if (!text.endsWith(QLatin1Char('.'))) {
        text += QLatin1Char('.');
    }
    return text;
}
