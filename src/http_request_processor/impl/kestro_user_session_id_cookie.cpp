/*
 * Converts between the session-id cookie and raw session-id bytes. getFrom decodes the request's
 * hexadecimal value, and applyTo writes the bytes back as hex with the Secure, HttpOnly,
 * SameSite=Strict and path attributes.
 */
#include "http_request_processor/impl/kestro_user_session_id_cookie.h"

#include "http_request_processor/impl/hex_credentials.h"
#include "web_server_kit/http_server_core/http_request.h"
#include "web_server_kit/http_server_core/http_response.h"

#include <QtCore/QDebug>

namespace http_request_processor_impl {

const QString KestroUserSessionIdCookie::kName = QStringLiteral("KestroUserSessionId");

KestroUserSessionIdCookie KestroUserSessionIdCookie::getFrom(const HttpRequest *request)
{
    const HttpCookie cookie = request->cookie(kName);
    if (cookie.isNull()) {
        return {};
    }
    QByteArray userSessionId;
    // An undecodable value is treated like no cookie, so the caller sees an empty id.
    if (!decodeHexCredentials(cookie.value().toUtf8(), &userSessionId)) {
        qCritical() << "Cannot parse userSessionIdHex: a value of" << cookie.value().size() << "characters";
        return {};
    }
    return KestroUserSessionIdCookie(userSessionId);
}

void KestroUserSessionIdCookie::applyTo(HttpResponse *response) const
{
    HttpCookie cookie(kName, QString::fromLatin1(m_userSessionId.toHex()));
    cookie.setSecure(true);
    cookie.setHttpOnly(true);
    cookie.setSameSite(QStringLiteral("Strict"));
    // The browser sends the cookie only to paths under /api/v1.
    cookie.setPath(QStringLiteral("/api/v1"));
    response->addCookie(cookie);
}

} // namespace http_request_processor_impl
