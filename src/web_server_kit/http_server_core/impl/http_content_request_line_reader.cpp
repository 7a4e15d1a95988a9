#include "web_server_kit/http_server_core/impl/http_content_request_line_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QList>

namespace http_server_core_impl {

namespace http_content_request_line_reader_util {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "/path?query" of an "http" or "https" absolute-form target; null for any
// other text.
QByteArray originFormOfAbsoluteForm(const QByteArray &target)
{
    const qsizetype schemeEnd = target.indexOf("://");
    if (schemeEnd < 0)
        return QByteArray();
    const QByteArray scheme = target.left(schemeEnd).toLower();
    if (scheme != "http" && scheme != "https")
        return QByteArray();
    const qsizetype authorityStart = schemeEnd + 3;
    qsizetype authorityEnd = authorityStart;
    while (authorityEnd < target.size() && target.at(authorityEnd) != '/' && target.at(authorityEnd) != '?'
           && target.at(authorityEnd) != '#')
        ++authorityEnd;
    if (authorityEnd == authorityStart)
        return QByteArray();
    QByteArray rest = target.mid(authorityEnd);
    if (rest.startsWith('#'))
        return QByteArray();
    if (!rest.startsWith('/'))
        rest.prepend('/');
    return rest;
}

} // namespace http_content_request_line_reader_util

HttpContentReadResult HttpContentRequestLineReader::readFrom(QIODevice *device)
{
    if (m_finished)
        return HttpContentReadResult::Continue;
    if (!device || !device->isReadable())
        return HttpContentReadResult::Malformed;

    for (;;) {
        QByteArray line;
        const HttpContentReadResult lineResult = readLine(device, &line);
        if (lineResult == HttpContentReadResult::TooLarge)
            return refuseOverlongLine(line.isEmpty() ? device->peek(maxLineLength()) : line);
        if (lineResult != HttpContentReadResult::Continue || line.isEmpty())
            return lineResult;
        // A client may end a previous body with an extra line end.
        if (line == "\r\n" && m_emptyLines < kMaxLeadingEmptyLines) {
            ++m_emptyLines;
            continue;
        }
        return parse(line);
    }
}

HttpContentReadResult HttpContentRequestLineReader::parse(const QByteArray &lineWithEnd)
{
    using namespace http_content_request_line_reader_util;
    const HttpContentReadResult malformed = HttpContentReadResult::Malformed;
    if (!lineWithEnd.endsWith("\r\n"))
        return refuse(malformed, 400);
    const QByteArray line = lineWithEnd.chopped(2);
    for (const char c : line) {
        if (uchar(c) < 0x20 || c == 0x7f)
            return refuse(malformed, 400);
    }
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return refuse(malformed, 400);

    // The version first: a client of another major version learns that, whatever its method.
    const QByteArray &version = parts.at(2);
    if (version.size() != 8 || !version.startsWith("HTTP/") || !isDigit(version.at(5)) || version.at(6) != '.'
        || !isDigit(version.at(7)))
        return refuse(malformed, 400);
    if (version.at(5) != '1')
        return refuse(malformed, 505);

    for (const char c : parts.at(0)) {
        if (!isTchar(c))
            return refuse(malformed, 400);
    }
    if (!HttpRequestMethod::fromString(QString::fromLatin1(parts.at(0)), &m_method))
        return refuse(malformed, 501);

    QByteArray target = parts.at(1);
    if (target == "*") {
        if (!(m_method == HttpRequestMethod::Options))
            return refuse(malformed, 400);
    } else if (m_method == HttpRequestMethod::Connect) {
        // The authority form: host and port, kept as they are.
        if (target.startsWith('/'))
            return refuse(malformed, 400);
    } else if (!target.startsWith('/')) {
        target = originFormOfAbsoluteForm(target);
        if (target.isNull())
            return refuse(malformed, 400);
    }
    m_requestTarget = QString::fromUtf8(target);
    m_version = QString::fromLatin1(version);
    m_finished = true;
    return HttpContentReadResult::Continue;
}

HttpContentReadResult HttpContentRequestLineReader::refuseOverlongLine(const QByteArray &start)
{
    // Judged on the limit's worth of bytes whether or not more have come, so
    // the answer does not depend on how the bytes arrive.
    // The target is to blame when it fills most of the line.
    const QByteArray window = start.left(maxLineLength());
    const qsizetype firstSpace = window.indexOf(' ');
    qsizetype targetEnd = firstSpace > 0 ? window.indexOf(' ', firstSpace + 1) : -1;
    if (targetEnd < 0)
        targetEnd = window.size();
    const bool longTarget = firstSpace > 0 && targetEnd - firstSpace > maxLineLength() / 2;
    return refuse(HttpContentReadResult::TooLarge, longTarget ? 414 : 400);
}

} // namespace http_server_core_impl
