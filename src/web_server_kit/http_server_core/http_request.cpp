/*
 * Builds a request from its parsed head, deriving the path, query items and cookies once in the
 * constructor; the stream reader can fill in the body, boundary and form parts later through
 * setBody. Version checks read the stored version word and drive the keep-alive and 100-continue
 * decisions. Query and cookie lookups scan their lists in order and match names exactly, case
 * included.
 */
#include "web_server_kit/http_server_core/http_request.h"

namespace http_request_parsing {

QString decodeQueryText(const QString &text)
{
    // Latin-1 keeps each character as one byte, so percent escapes decode to raw bytes, which are
    // then read as UTF-8: "caf%C3%A9" becomes "café".
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toLatin1())).trimmed();
}

} // namespace http_request_parsing

HttpRequest::HttpRequest(QIODevice *socket, HttpRequestMethod method, const QString &uri, const HttpHeaders &headers,
                         const QByteArray &body, const QString &multipartFormBoundary,
                         const QList<HttpMultipartFormPart> &multipartFormParts, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_method(method)
    , m_path(uri.section(QLatin1Char('?'), 0, 0))
    , m_uri(uri)
    , m_headers(headers)
    , m_queryItems(parseQueryItems(uri))
    , m_cookies(parseCookies(headers.cookie()))
    , m_body(body)
    , m_multipartFormBoundary(multipartFormBoundary)
    , m_multipartFormParts(multipartFormParts)
{
}

void HttpRequest::setBody(const QByteArray &body, const QString &multipartFormBoundary,
                          const QList<HttpMultipartFormPart> &multipartFormParts)
{
    m_body = body;
    m_multipartFormBoundary = multipartFormBoundary;
    m_multipartFormParts = multipartFormParts;
}

bool HttpRequest::isHttp11OrLater() const
{
    const QString prefix = QStringLiteral("HTTP/");
    if (!m_version.startsWith(prefix))
        return false;
    const QStringView number = QStringView(m_version).mid(prefix.size());
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    // A dot at index 0, or no dot at all, fails: "HTTP/2" and "HTTP/.1" are not recognized.
    if (dot <= 0)
        return false;
    bool majorOk = false;
    bool minorOk = false;
    const int major = number.left(dot).toInt(&majorOk);
    const int minor = number.mid(dot + 1).toInt(&minorOk);
    // "HTTP/1.0" gives 1 and 0, so false; "HTTP/1.1" and "HTTP/2.0" give true.
    return majorOk && minorOk && (major > 1 || (major == 1 && minor >= 1));
}

bool HttpRequest::keepsConnectionAlive() const
{
    const QString connection = QStringLiteral("Connection");
    if (isHttp11OrLater())
        return !m_headers.hasToken(connection, QStringLiteral("close"));
    return m_headers.hasToken(connection, QStringLiteral("keep-alive"));
}

bool HttpRequest::expectsContinue() const
{
    return isHttp11OrLater() && m_headers.hasToken(QStringLiteral("Expect"), QStringLiteral("100-continue"));
}

bool HttpRequest::hasQueryItem(const QString &name) const
{
    // An item built from a piece is never null, so a name with an empty value still counts as
    // present.
    return !queryItem(name).isNull();
}

HttpQueryItem HttpRequest::queryItem(const QString &name) const
{
    for (const HttpQueryItem &item : m_queryItems) {
        if (item.name() == name)
            return item;
    }
    return HttpQueryItem();
}

HttpCookie HttpRequest::cookie(const QString &name) const
{
    for (const HttpCookie &cookie : m_cookies) {
        if (cookie.name() == name)
            return cookie;
    }
    return HttpCookie();
}

QList<HttpQueryItem> HttpRequest::parseQueryItems(const QString &uri)
{
    QList<HttpQueryItem> items;
    // Only the text between the first and second "?" is used; anything after a second "?" is
    // dropped.
    const QStringList pieces = uri.split(QLatin1Char('?'));
    if (pieces.size() < 2)
        return items;
    QString query = pieces.at(1);
    // Replaced before percent-decoding, so a literal "+" sent as "%2B" survives as "+".
    query.replace(QLatin1Char('+'), QLatin1Char(' '));
    for (const QString &piece : query.split(QLatin1Char('&'))) {
        const QStringList halves = piece.split(QLatin1Char('='));
        // Example: "a=1&b&c=2=3" yields only a; "b" has no "=" and "c=2=3" has two.
        if (halves.size() != 2)
            continue;
        items.append(HttpQueryItem(http_request_parsing::decodeQueryText(halves.at(0)),
                                   http_request_parsing::decodeQueryText(halves.at(1))));
    }
    return items;
}

QList<HttpCookie> HttpRequest::parseCookies(const QString &cookieHeader)
{
    QList<HttpCookie> cookies;
    // Empty pieces from ";;" or a trailing ";" are dropped before splitting.
    for (const QString &piece : cookieHeader.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList halves = piece.split(QLatin1Char('='));
        if (halves.size() != 2)
            continue;
        cookies.append(HttpCookie(halves.at(0).trimmed(), halves.at(1).trimmed()));
    }
    return cookies;
}
