/*
 * Decodes a chunked body step by step as bytes arrive, keeping its state between calls, so a body
 * split across many socket reads resumes where it stopped. readFrom drives step until it needs
 * more bytes, finishes, or meets an error. Size lines go through readSizeLine, which sets how many
 * data bytes follow and whether trailers come next. finish moves the decoded body into the stream
 * reader's request record.
 */
#include "web_server_kit/http_server_core/impl/http_content_chunked_body_reader.h"

#include "web_server_kit/http_server_core/impl/http_request_data.h"
#include "web_server_kit/http_server_core/impl/http_request_stream_reader.h"

#include <QtCore/QIODevice>

namespace http_server_core_impl {

namespace http_content_chunked_body_reader_util {

// -1 marks a character that is not a hexadecimal digit, which ends the size.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace http_content_chunked_body_reader_util

HttpContentReadResult HttpContentChunkedBodyReader::readFrom(QIODevice *device)
{
    if (isFinished())
        return HttpContentReadResult::Continue;
    if (!device || !device->isReadable())
        return HttpContentReadResult::Malformed;
    HttpContentReadResult result = HttpContentReadResult::Continue;
    // A step that returns true with a result other than Continue stops here; a step that needs
    // bytes leaves the result Continue.
    while (!isFinished() && step(device, &result)) {
        if (result != HttpContentReadResult::Continue)
            return result;
    }
    return result;
}

bool HttpContentChunkedBodyReader::takeLine(QIODevice *device, qint64 maxLength, QByteArray *line,
                                            HttpContentReadResult *result)
{
    if (!device->canReadLine()) {
        // Without a line end among this many bytes the line cannot end within the limit.
        if (device->bytesAvailable() >= maxLength)
            *result = HttpContentReadResult::TooLarge;
        // True only when the line is too large, so the caller reports it; otherwise false waits
        // for more bytes.
        return *result != HttpContentReadResult::Continue;
    }
    *line = device->readLine(maxLength + 1);
    if (line->size() > maxLength || !line->endsWith('\n')) {
        *result = HttpContentReadResult::TooLarge;
    } else if (!line->endsWith("\r\n")) {
        *result = HttpContentReadResult::Malformed;
    }
    return true;
}

HttpContentReadResult HttpContentChunkedBodyReader::readSizeLine(const QByteArray &line)
{
    using http_content_chunked_body_reader_util::hexValue;
    const qsizetype end = line.size() - 2;
    qsizetype pos = 0;
    qint64 size = 0;
    // Example: "1a;x\r\n" gives end 4, the digits 1 and a give size 26, and pos stops at 2 on the
    // semicolon.
    while (pos < end && hexValue(line.at(pos)) >= 0) {
        // More digits than a body may ever need.
        if (size > m_maxBodySize)
            return HttpContentReadResult::TooLarge;
        // Size grows to at most 16 times the limit plus 15 before the check above stops it.
        size = size * 16 + hexValue(line.at(pos));
        ++pos;
    }
    if (pos == 0)
        return HttpContentReadResult::Malformed;
    // Whatever follows the digits before CR LF counts, white space included, summed over all size
    // lines of the body.
    m_extensionBytes += end - pos;
    if (m_extensionBytes > kMaxExtensionBytesPerBody)
        return HttpContentReadResult::TooLarge;
    while (pos < end && (line.at(pos) == ' ' || line.at(pos) == '\t'))
        ++pos;
    if (pos < end && line.at(pos) != ';')
        return HttpContentReadResult::Malformed;
    // Compared by subtraction, so size and the held body never have to be added.
    if (size > m_maxBodySize - m_body.size())
        return HttpContentReadResult::TooLarge;
    // Example: after 64000 data bytes the allowed count is 1024 + 1000 = 2024; the zero-size last
    // chunk is not counted.
    if (size > 0 && ++m_chunkCount > kFreeChunkCount + m_body.size() / kMinAverageChunkBytes)
        return HttpContentReadResult::TooLarge;
    m_chunkLeft = size;
    m_state = size == 0 ? State::Trailers : State::Data;
    return HttpContentReadResult::Continue;
}

bool HttpContentChunkedBodyReader::step(QIODevice *device, HttpContentReadResult *result)
{
    switch (m_state) {
    case State::SizeLine: {
        QByteArray line;
        if (!takeLine(device, kMaxControlLineLength, &line, result))
            return false;
        if (*result == HttpContentReadResult::Continue)
            *result = readSizeLine(line);
        return true;
    }
    case State::Data: {
        const qint64 available = device->bytesAvailable();
        if (available <= 0)
            return false;
        // Only what has arrived: the announced size reserves nothing.
        const QByteArray bytes = device->read(qMin(m_chunkLeft, available));
        if (bytes.isEmpty())
            return false;
        m_body += bytes;
        m_chunkLeft -= bytes.size();
        if (m_chunkLeft == 0)
            m_state = State::DataEnd;
        return true;
    }
    case State::DataEnd: {
        if (device->bytesAvailable() < 2)
            return false;
        if (device->read(2) != "\r\n")
            *result = HttpContentReadResult::Malformed;
        m_state = State::SizeLine;
        return true;
    }
    case State::Trailers: {
        QByteArray line;
        if (!takeLine(device, kMaxControlLineLength, &line, result))
            return false;
        if (*result != HttpContentReadResult::Continue)
            return true;
        m_trailerBytes += line.size();
        // Trailers share the header block limit, the closing empty line included.
        if (m_trailerBytes > maxLineLength()) {
            *result = HttpContentReadResult::TooLarge;
        } else if (line == "\r\n") {
            m_state = State::Done;
        } else if (!line.contains(':')) {
            *result = HttpContentReadResult::Malformed;
        }
        return true;
    }
    case State::Done:
        break;
    }
    return false;
}

bool HttpContentChunkedBodyReader::finish(HttpRequestStreamReader *streamReader)
{
    if (!isFinished())
        return false;
    // Moved out and reset, so a second finish hands over an empty body.
    streamReader->requestData()->body = std::move(m_body);
    m_body = QByteArray();
    return true;
}

} // namespace http_server_core_impl
