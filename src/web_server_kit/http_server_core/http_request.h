#pragma once

#include "web_server_kit/http_server_core/http_cookie.h"
#include "web_server_kit/http_server_core/http_header.h"
#include "web_server_kit/http_server_core/http_headers.h"
#include "web_server_kit/http_server_core/http_multipart_form_part.h"
#include "web_server_kit/http_server_core/http_request_method.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

// One parsed request. Created without parent by the request stream reader and
// adopted by its context; main thread only.
namespace http_server_core_impl {
class HttpRequestStreamReader;
}

class HttpRequest : public QObject
{
    Q_OBJECT

public:
    // Derives the path, the query items and the cookies from the target and
    // the headers (see the accessors).
    HttpRequest(QIODevice *socket, HttpRequestMethod method, const QString &uri, const HttpHeaders &headers,
                const QByteArray &body = QByteArray(), const QString &multipartFormBoundary = QString(),
                const QList<HttpMultipartFormPart> &multipartFormParts = QList<HttpMultipartFormPart>(),
                QObject *parent = nullptr);

    // The connection's socket (not owned; null once it is gone).
    QIODevice *socket() const { return m_socket; }
    HttpRequestMethod method() const { return m_method; }
    // The target up to its first "?", as sent (no percent-decoding).
    const QString &path() const { return m_path; }
    // The whole request target.
    const QString &uri() const { return m_uri; }
    const HttpHeaders &headers() const { return m_headers; }
    // Items of the text between the first and the second "?": "+" becomes a
    // space, items are split at "&", "name=value" pieces only, percent-decoded
    // as UTF-8 and trimmed; order kept, repeats allowed.
    const QList<HttpQueryItem> &queryItems() const { return m_queryItems; }
    // From the first "Cookie" header: "name=value" pieces split at ";", trimmed;
    // pieces without exactly one "=" are skipped.
    const QList<HttpCookie> &cookies() const { return m_cookies; }
    const QByteArray &body() const { return m_body; }
    const QString &multipartFormBoundary() const { return m_multipartFormBoundary; }
    const QList<HttpMultipartFormPart> &multipartFormParts() const { return m_multipartFormParts; }
    // The version word of the request line, as sent; "HTTP/1.1" unless the
    // reader set another.
    const QString &version() const { return m_version; }
    // Whether the client speaks HTTP/1.1 or later ("HTTP/<major>.<minor>").
    bool isHttp11OrLater() const;
    // Whether the client wants the connection kept for further requests:
    // HTTP/1.1 and later unless a "Connection" header names "close"; older or
    // unknown versions only when one names "keep-alive".
    bool keepsConnectionAlive() const;
    // An HTTP/1.1 client that waits for "100 Continue" before it sends its body.
    bool expectsContinue() const;

    // Names compared exactly (case-sensitive); queryItem gives the first match or a null item.
    bool hasQueryItem(const QString &name) const;
    HttpQueryItem queryItem(const QString &name) const;
    // The first cookie of exactly that name, or a null cookie.
    HttpCookie cookie(const QString &name) const;

    static QList<HttpQueryItem> parseQueryItems(const QString &uri);
    static QList<HttpCookie> parseCookies(const QString &cookieHeader);

private:
    friend class http_server_core_impl::HttpRequestStreamReader;

    // The body arrives after the request was handed out with its head.
    void setBody(const QByteArray &body, const QString &multipartFormBoundary,
                 const QList<HttpMultipartFormPart> &multipartFormParts);
    void setVersion(const QString &version) { m_version = version; }

    QPointer<QIODevice> m_socket;
    HttpRequestMethod m_method;
    QString m_path;
    QString m_uri;
    HttpHeaders m_headers;
    QList<HttpQueryItem> m_queryItems;
    QList<HttpCookie> m_cookies;
    QByteArray m_body;
    QString m_multipartFormBoundary;
    QList<HttpMultipartFormPart> m_multipartFormParts;
    QString m_version = QStringLiteral("HTTP/1.1");
};
