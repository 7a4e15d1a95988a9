#pragma once

#include "web_server_kit/http_server_core/http_header.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

// An ordered list of header lines. Names keep the case they were sent or set
// with; every lookup by name ignores case. A name may repeat.
class HttpHeaders
{
public:
    HttpHeaders() = default;

    // The value of the first header of that name; a null string when there is none.
    QString header(const QString &name) const;
    bool hasHeader(const QString &name) const;
    // Removes every header of that name, then appends the new one at the end.
    void setHeader(const QString &name, const QString &value);
    // Appends, keeping the headers of that name already there.
    void addHeader(const QString &name, const QString &value);
    void removeHeader(const QString &name);

    const QList<HttpHeader> &list() const { return m_headers; }
    qsizetype size() const { return m_headers.size(); }
    bool isEmpty() const { return m_headers.isEmpty(); }

    // Every header in order as UTF-8 "name: value" followed by CR LF.
    QByteArray toByteArray() const;

    // Whether any header of that name, read as a comma-separated list, holds
    // the token (any case, white space around it ignored).
    bool hasToken(const QString &name, const QString &token) const;

    QString connection() const { return header(QStringLiteral("Connection")); }
    QString contentDisposition() const { return header(QStringLiteral("Content-Disposition")); }
    QString contentType() const { return header(QStringLiteral("Content-Type")); }
    QString cookie() const { return header(QStringLiteral("Cookie")); }
    // "Content-Length" read as a decimal number; -1 when absent, empty or not a number.
    qint64 contentLength() const;

    // For a "Content-Type" starting with "multipart/form-data;" (any case), the
    // text after its first "=", unchanged, as Latin-1; null otherwise.
    QByteArray multipartFormBoundary() const;
    bool isMultipartForm() const { return !multipartFormBoundary().isEmpty(); }

    QString toString() const;

    friend bool operator==(const HttpHeaders &a, const HttpHeaders &b) { return a.m_headers == b.m_headers; }

private:
    QList<HttpHeader> m_headers;
};
