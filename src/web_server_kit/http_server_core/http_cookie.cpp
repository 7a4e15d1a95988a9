/*
 * Turns a cookie into its Set-Cookie text, attribute by attribute.
 */
#include "web_server_kit/http_server_core/http_cookie.h"

#include <QtCore/QLocale>

QString HttpCookie::toString() const
{
    if (m_isNull)
        return QString();
    // A value that is set but empty still gives "name=;".
    QString text = m_name + QLatin1Char('=') + m_value + QLatin1Char(';');
    if (!m_path.isEmpty())
        text += QStringLiteral("Path=") + m_path + QLatin1Char(';');
    if (!m_expires.isNull() && m_expires.isValid()) {
        // The English locale keeps the day and month names in English whatever the system locale
        // is.
        text += QStringLiteral("Expires=")
                + QLocale(QLocale::English).toString(m_expires, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
                + QStringLiteral(" GMT;");
    }
    if (!m_domain.isEmpty())
        text += QStringLiteral("Domain=") + m_domain + QLatin1Char(';');
    // Only zero is skipped, so a negative max-age is written as given, for example "Max-Age=-1;".
    if (m_maxAge != 0)
        text += QStringLiteral("Max-Age=") + QString::number(m_maxAge) + QLatin1Char(';');
    if (m_secure)
        text += QStringLiteral("Secure;");
    if (m_httpOnly)
        text += QStringLiteral("HttpOnly;");
    if (!m_sameSite.isEmpty())
        text += QStringLiteral("SameSite=") + m_sameSite + QLatin1Char(';');
    return text;
}
