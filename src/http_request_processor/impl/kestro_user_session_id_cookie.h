#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

class HttpRequest;
class HttpResponse;

namespace http_request_processor_impl {

// The web session cookie "KestroUserSessionId": a user session id in
// hexadecimal, kept by the browser for "/api/v1" until it closes, sent only
// over TLS (or to localhost) and never shown to scripts.
class KestroUserSessionIdCookie
{
public:
    static const QString kName;

    KestroUserSessionIdCookie() = default;
    explicit KestroUserSessionIdCookie(const QByteArray &userSessionId)
        : m_userSessionId(userSessionId)
    {
    }

    // Empty when there is none.
    const QByteArray &userSessionId() const { return m_userSessionId; }

    // The request's first cookie of that name. A value that is not hexadecimal
    // logs "Cannot parse userSessionIdHex:" with its length (never the value)
    // at critical level and gives the empty cookie.
    static KestroUserSessionIdCookie getFrom(const HttpRequest *request);

    // Adds the "Set-Cookie" header (an empty id gives an empty value, which
    // replaces an earlier cookie in the browser).
    void applyTo(HttpResponse *response) const;

private:
    QByteArray m_userSessionId;
};

} // namespace http_request_processor_impl
