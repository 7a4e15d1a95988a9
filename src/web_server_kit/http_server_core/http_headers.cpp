/*
 * Keeps header lines in arrival order in a list and answers every lookup with a linear scan that
 * compares names without regard to case, through one shared helper. Reads stop at the first match,
 * while removal sweeps every header of a name, so setHeader leaves exactly one header of that
 * name, at the end. Content-Length and the multipart boundary are derived from the stored text on
 * each call; nothing is cached.
 */
#include "web_server_kit/http_server_core/http_headers.h"

namespace http_headers_util {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace http_headers_util

QString HttpHeaders::header(const QString &name) const
{
    for (const HttpHeader &header : m_headers) {
        if (http_headers_util::sameName(header.name(), name))
            return header.value();
    }
    return QString();
}

bool HttpHeaders::hasHeader(const QString &name) const
{
    for (const HttpHeader &header : m_headers) {
        if (http_headers_util::sameName(header.name(), name))
            return true;
    }
    return false;
}

bool HttpHeaders::hasToken(const QString &name, const QString &token) const
{
    for (const HttpHeader &header : m_headers) {
        if (!http_headers_util::sameName(header.name(), name))
            continue;
        // Example: "Keep-Alive, Upgrade" splits into "Keep-Alive" and " Upgrade"; trimming lets
        // the token "upgrade" match the second.
        for (const QStringView item : QStringView(header.value()).split(QLatin1Char(','))) {
            if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

void HttpHeaders::setHeader(const QString &name, const QString &value)
{
    // Removing first collapses a repeated name to one header, which moves to the end of the list.
    removeHeader(name);
    addHeader(name, value);
}

void HttpHeaders::addHeader(const QString &name, const QString &value)
{
    m_headers.append(HttpHeader(name, value));
}

void HttpHeaders::removeHeader(const QString &name)
{
    m_headers.removeIf([&](const HttpHeader &header) { return http_headers_util::sameName(header.name(), name); });
}

QByteArray HttpHeaders::toByteArray() const
{
    QByteArray bytes;
    for (const HttpHeader &header : m_headers) {
        bytes += header.name().toUtf8();
        bytes += ": ";
        bytes += header.value().toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

qint64 HttpHeaders::contentLength() const
{
    const QString text = header(QStringLiteral("Content-Length"));
    if (text.isEmpty())
        return -1;
    bool ok = false;
    // Base 10 only, so "0x10" fails and gives -1.
    const qint64 length = text.toLongLong(&ok, 10);
    return ok ? length : -1;
}

QByteArray HttpHeaders::multipartFormBoundary() const
{
    const QString type = contentType();
    // The ";" must follow "form-data" directly: "multipart/form-data; boundary=XyZ" yields "XyZ",
    // while "multipart/form-data boundary=XyZ" yields nothing.
    if (type.isEmpty() || !type.startsWith(QStringLiteral("multipart/form-data;"), Qt::CaseInsensitive))
        return QByteArray();
    const qsizetype equals = type.indexOf(QLatin1Char('='));
    if (equals < 0)
        return QByteArray();
    return type.mid(equals + 1).toLatin1();
}

QString HttpHeaders::toString() const
{
    QStringList lines;
    for (const HttpHeader &header : m_headers)
        lines.append(header.toString());
    return lines.join(QStringLiteral("; "));
}
