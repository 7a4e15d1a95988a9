/*
 * Reads a whole multipart/form-data body through a BoundedReadDevice cut to the announced size, so
 * no part reads past it. readFrom binds the body to the first device it is given and refuses any
 * other. It runs readParts until the close delimiter, then skipEpilogue. readParts checks and
 * consumes the first boundary line, then drives one part reader, collecting each finished part and
 * resetting the reader between parts. A single budget, m_bytesLeft, counts the first line, every
 * part's headers, content and markers, and the epilogue. finish hands the parts and the boundary
 * to the request data.
 */
#include "web_server_kit/http_server_core/impl/http_content_multipart_form_body_reader.h"

#include "web_server_kit/http_server_core/impl/http_content_multipart_form_body_part_reader.h"
#include "web_server_kit/http_server_core/impl/http_request_data.h"
#include "web_server_kit/http_server_core/impl/http_request_stream_reader.h"

#include <QtCore/QIODevice>

namespace http_server_core_impl {

HttpContentMultipartFormBodyReader::HttpContentMultipartFormBodyReader(const MultipartBoundaryMarkers &markers,
                                                                       qint64 bodySize, qint64 maxBodySize)
    : m_markers(markers)
    , m_body(bodySize)
    , m_bytesLeft(maxBodySize)
{
    // The first line is read under the markers' line limit, not the connection's.
    setMaxLineLength(m_markers.maxLineLength);
}

HttpContentMultipartFormBodyReader::~HttpContentMultipartFormBodyReader() = default;

HttpContentReadResult HttpContentMultipartFormBodyReader::readFrom(QIODevice *device)
{
    if (!device || !device->isReadable())
        return HttpContentReadResult::Malformed;
    if (m_finished)
        return HttpContentReadResult::Continue;
    // The bytes counted so far belong to the first device, so a later call with another device is
    // Malformed.
    if (!m_body.source())
        m_body.setSource(device);
    else if (m_body.source() != device)
        return HttpContentReadResult::Malformed;

    if (!m_closed) {
        const HttpContentReadResult result = readParts();
        if (result != HttpContentReadResult::Continue)
            return result;
        // The body ends before its close delimiter: waiting brings no more.
        if (!m_closed)
            return m_body.isComplete() ? HttpContentReadResult::Malformed : HttpContentReadResult::Continue;
    }
    return skipEpilogue();
}

HttpContentReadResult HttpContentMultipartFormBodyReader::readParts()
{
    // No part reader yet means the first line has not been read.
    if (!m_partReader) {
        // Refuse a wrong start at once instead of waiting for its line end.
        const qint64 visible = qMin<qint64>(m_body.bytesAvailable(), maxLineLength() + 1);
        if (visible > 0 && !m_markers.canStartFirstLine(m_body.peek(visible)))
            return HttpContentReadResult::Malformed;
        QByteArray line;
        const HttpContentReadResult result = readLine(&m_body, &line);
        // An empty line with Continue means its line end has not arrived.
        if (result != HttpContentReadResult::Continue || line.isEmpty())
            return result;
        // The first line counts toward the body's budget.
        m_bytesLeft -= line.size();
        // A form without parts ("--" B "--" CR LF) and any preamble end here too.
        if (!m_markers.isFirstLine(line))
            return HttpContentReadResult::Malformed;
        // The budget, window and bounded body are members of this reader, handed over by address.
        m_partReader =
            std::make_unique<HttpContentMultipartFormBodyPartReader>(m_markers, &m_bytesLeft, &m_window, &m_body);
    }

    for (;;) {
        // Parts read from m_body, not from the raw device, so their reads stop at the body's end.
        const HttpContentReadResult result = m_partReader->readFrom(&m_body);
        if (result != HttpContentReadResult::Continue || !m_partReader->isFinished())
            return result;
        HttpMultipartFormPart part;
        // A finished part whose file cannot be taken fails the whole body.
        if (!m_partReader->takePart(&part))
            return HttpContentReadResult::Malformed;
        m_parts.append(part);
        // The close delimiter is read, so the part reader is dropped and only the epilogue
        // remains.
        if (m_partReader->isLastPart()) {
            m_closed = true;
            m_partReader.reset();
            return HttpContentReadResult::Continue;
        }
        // Another part follows.
        if (m_parts.size() >= kMaxParts)
            return HttpContentReadResult::TooLarge;
        // The same reader and window carry on with the next part's header block.
        m_partReader->reset();
    }
}

HttpContentReadResult HttpContentMultipartFormBodyReader::skipEpilogue()
{
    // Skips whatever has arrived; the bounded body leaves the next request's bytes on the device.
    while (m_body.bytesAvailable() > 0) {
        const qint64 skipped = m_body.skip(m_body.bytesAvailable());
        // A skip that makes no progress while bytes are available is Malformed, which also keeps
        // the loop from spinning.
        if (skipped <= 0)
            return HttpContentReadResult::Malformed;
        m_bytesLeft -= skipped;
        if (m_bytesLeft < 0)
            return HttpContentReadResult::TooLarge;
    }
    // The body is finished only when none of its bytes remain; otherwise Continue waits for more
    // of the epilogue.
    m_finished = m_body.bytesLeft() == 0;
    return HttpContentReadResult::Continue;
}

bool HttpContentMultipartFormBodyReader::finish(HttpRequestStreamReader *streamReader)
{
    // Refuses before the body has ended. After the move, clear leaves m_parts defined and empty,
    // so a second finish hands over no parts.
    if (!m_finished)
        return false;
    HttpRequestData *data = streamReader->requestData();
    data->multipartFormBoundary = QString::fromUtf8(m_markers.boundary);
    data->multipartFormParts = std::move(m_parts);
    m_parts.clear();
    return true;
}

} // namespace http_server_core_impl
