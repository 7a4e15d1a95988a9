/*
 * Reads header lines one by one until the empty line that ends the block, checks each and adds its
 * name and trimmed value to m_headers. Input that ends mid-line leaves the reader waiting; the
 * count of block bytes read so far carries over between calls. Oversized lines or blocks are
 * refused with 431, malformed lines with 400.
 */
#include "web_server_kit/http_server_core/impl/http_content_headers_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>

namespace http_server_core_impl {

namespace http_content_headers_reader_util {

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace http_content_headers_reader_util

HttpContentReadResult HttpContentHeadersReader::readFrom(QIODevice *device)
{
    if (m_finished)
        return HttpContentReadResult::Continue;
    if (!device || !device->isReadable())
        return HttpContentReadResult::Malformed;

    for (;;) {
        QByteArray line;
        const HttpContentReadResult lineResult = readLine(device, &line);
        if (lineResult == HttpContentReadResult::TooLarge)
            return refuse(lineResult, 431);
        // An empty line with Continue means no whole line has arrived yet; the bytes wait for the
        // next call.
        if (lineResult != HttpContentReadResult::Continue || line.isEmpty())
            return lineResult;
        // The block limit counts every line end, the final empty line included.
        m_blockSize += line.size();
        if (m_blockSize > maxLineLength())
            return refuse(HttpContentReadResult::TooLarge, 431);
        if (line == "\r\n") {
            m_finished = true;
            return HttpContentReadResult::Continue;
        }
        if (const HttpContentReadResult result = addHeaderLine(line); result != HttpContentReadResult::Continue)
            return result;
    }
}

HttpContentReadResult HttpContentHeadersReader::addHeaderLine(const QByteArray &lineWithEnd)
{
    using http_content_headers_reader_util::isWhitespace;
    const HttpContentReadResult malformed = HttpContentReadResult::Malformed;
    // A bare LF ends no line here, and a line that starts with white space
    // folds the one before: both read differently by different parsers.
    if (!lineWithEnd.endsWith("\r\n") || isWhitespace(lineWithEnd.at(0)))
        return refuse(malformed, 400);
    const QByteArray line = lineWithEnd.chopped(2);
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return refuse(malformed, 400);
    for (qsizetype i = 0; i < colon; ++i) {
        if (!isTchar(line.at(i)))
            return refuse(malformed, 400);
    }
    qsizetype valueStart = colon + 1;
    qsizetype valueEnd = line.size();
    for (qsizetype i = valueStart; i < valueEnd; ++i) {
        // Only control characters other than tab, and DEL, are refused; bytes from 0x80 up pass
        // and are decoded as UTF-8 below.
        const uchar c = uchar(line.at(i));
        if ((c < 0x20 && c != '\t') || c == 0x7f)
            return refuse(malformed, 400);
    }
    // Example: "Host:  a b " keeps "a b": white space inside the value stays.
    while (valueStart < valueEnd && isWhitespace(line.at(valueStart)))
        ++valueStart;
    while (valueEnd > valueStart && isWhitespace(line.at(valueEnd - 1)))
        --valueEnd;
    m_headers.addHeader(QString::fromLatin1(line.left(colon)),
                        QString::fromUtf8(line.mid(valueStart, valueEnd - valueStart)));
    return HttpContentReadResult::Continue;
}

} // namespace http_server_core_impl
