#pragma once

#include "web_server_kit/http_server_core/http_cookie.h"
#include "web_server_kit/http_server_core/http_headers.h"
#include "web_server_kit/http_server_core/http_response_status_code.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QObject>
#include <QtCore/QPointer>

// The response to one request, filled in by the application and released with
// exactly one send() or one setMessageBody() with a device; both emit
// responseReady, after which the connection writes it. Starts with status 200
// and the single header "Connection: keep-alive". Main thread only.
class HttpResponse : public QObject
{
    Q_OBJECT

public:
    explicit HttpResponse(QObject *parent = nullptr);

    HttpResponseStatusCode statusCode() const { return m_statusCode; }
    void setStatusCode(HttpResponseStatusCode code) { m_statusCode = code; }

    HttpHeaders &headers() { return m_headers; }
    const HttpHeaders &headers() const { return m_headers; }
    void setContentType(const QString &contentType);
    // Adds one "Set-Cookie" header with the cookie's text.
    void addCookie(const HttpCookie &cookie);

    // The body (owned, a child of the response); null when there is none.
    QIODevice *messageBody() const { return m_messageBody; }

    // Replaces the body by the bytes, shared with the caller (no copy is
    // made; writing to the caller's array later detaches it); does not release
    // the response. Logs "Failed to open QBuffer for Read/Write" and leaves no
    // body when the buffer cannot be opened.
    void setMessageBody(const QByteArray &bytes);
    // Releases the response with a device as its body. A null device is
    // ignored (nothing changes, nothing is released). An open device is taken
    // over and rewound; a closed one is refused with a critical log line and
    // the response goes out without body. For "application/octet-stream"
    // (set before this call) and a file the response gets an "ETag" from the
    // file's name and modification time.
    void setMessageBody(QIODevice *device);
    // setMessageBody(bytes), then responseReady.
    void send(const QByteArray &bytes);

    // "HTTP/1.1 <code> <reason phrase>".
    QByteArray statusLine() const;

signals:
    void responseReady();

private:
    void dropMessageBody();

    HttpResponseStatusCode m_statusCode;
    HttpHeaders m_headers;
    QPointer<QIODevice> m_messageBody;
};
