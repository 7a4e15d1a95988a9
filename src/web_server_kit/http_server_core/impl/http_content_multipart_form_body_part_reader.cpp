/*
 * Reads one multipart part in two stages: a header reader for the part's header block, then a part
 * buffer for its content. readFrom runs the header reader until it finishes, charges its block
 * size to the body's budget, keeps its headers and replaces it with a fresh buffer. Later calls go
 * straight to the buffer. takePart hands out the finished content file and headers, and reset
 * readies the reader for the next part on the same window and budget.
 */
#include "web_server_kit/http_server_core/impl/http_content_multipart_form_body_part_reader.h"

#include "web_server_kit/http_server_core/impl/http_content_headers_reader.h"
#include "web_server_kit/http_server_core/impl/http_content_multipart_form_body_part_buffer.h"
#include "web_server_kit/http_server_core/impl/unbuffered_temporary_file.h"

#include <QtCore/QIODevice>

namespace http_server_core_impl {

HttpContentMultipartFormBodyPartReader::HttpContentMultipartFormBodyPartReader(const MultipartBoundaryMarkers &markers,
                                                                               qint64 *bytesLeft,
                                                                               ReadAheadWindow *window,
                                                                               const BoundedReadDevice *body)
    : m_markers(markers)
    , m_bytesLeft(bytesLeft)
    , m_window(window)
    , m_body(body)
{
    // The constructor and every later part start from the same state that reset sets up.
    reset();
}

HttpContentMultipartFormBodyPartReader::~HttpContentMultipartFormBodyPartReader() = default;

void HttpContentMultipartFormBodyPartReader::reset()
{
    // The previous part's buffer is dropped; takePart has usually dropped it already.
    m_buffer.reset();
    m_headers = HttpHeaders();
    m_finished = false;
    m_lastPart = false;
    // A new reader counts its lines and block from zero, so the header limits apply afresh to
    // every part, under the markers' line limit.
    m_headersReader = std::make_unique<HttpContentHeadersReader>();
    m_headersReader->setMaxLineLength(m_markers.maxLineLength);
}

HttpContentReadResult HttpContentMultipartFormBodyPartReader::readFrom(QIODevice *device)
{
    if (m_finished)
        return HttpContentReadResult::Continue;
    if (!device || !device->isReadable())
        return HttpContentReadResult::Malformed;

    // A non-null header reader means the block is still being read; it is cleared once done, so
    // this branch completes once per part.
    if (m_headersReader) {
        const HttpContentReadResult result = m_headersReader->readFrom(device);
        // Continue while unfinished means the block's empty line has not arrived yet, so this
        // waits for more bytes.
        if (result != HttpContentReadResult::Continue || !m_headersReader->isFinished())
            return result;
        *m_bytesLeft -= m_headersReader->blockSize();
        if (*m_bytesLeft < 0)
            return HttpContentReadResult::TooLarge;
        m_headers = m_headersReader->takeHeaders();
        m_headersReader.reset();
        // The buffer starts right after the block's empty line, where a marker may already stand.
        m_buffer = std::make_unique<HttpContentMultipartFormBodyPartBuffer>(m_markers, m_bytesLeft, m_window, m_body);
    }
    const HttpContentReadResult result = m_buffer->readFrom(device);
    if (result != HttpContentReadResult::Continue || !m_buffer->isFinished())
        return result;
    m_finished = true;
    m_lastPart = m_buffer->isLastPart();
    return HttpContentReadResult::Continue;
}

bool HttpContentMultipartFormBodyPartReader::takePart(HttpMultipartFormPart *part)
{
    // With no buffer the part has already been taken, so a second call returns false.
    if (!m_finished || !m_buffer)
        return false;
    // The buffer is dropped even when no file comes back.
    std::unique_ptr<UnbufferedTemporaryFile> file = m_buffer->writer().takeFile();
    m_buffer.reset();
    if (!file)
        return false;
    // The parameters are parsed before the headers are moved out of m_headers.
    part->contentDispositionParameters = contentDispositionParameters(m_headers.contentDisposition());
    part->headers = std::move(m_headers);
    m_headers = HttpHeaders();
    // The QSharedPointer takes ownership of the released file.
    part->content = QSharedPointer<QIODevice>(file.release());
    return true;
}

// For 'form-data; name="a"; filename="x.txt"', "form-data" has one half and is skipped, then
// (name, a) and (filename, x.txt) follow. A value such as filename="a=b" splits into three halves
// and is skipped too.
QList<HttpHeader> HttpContentMultipartFormBodyPartReader::contentDispositionParameters(const QString &value)
{
    QList<HttpHeader> parameters;
    // A null value means the header is absent. An empty, non-null value splits into one empty
    // piece, which is skipped as well.
    if (value.isNull())
        return parameters;
    for (const QString &piece : value.split(QLatin1Char(';'))) {
        const QStringList halves = piece.split(QLatin1Char('='));
        if (halves.size() != 2)
            continue;
        QString parameterValue = halves.at(1).trimmed();
        parameterValue.remove(QLatin1Char('"'));
        parameters.append(HttpHeader(halves.at(0).trimmed(), parameterValue));
    }
    return parameters;
}

} // namespace http_server_core_impl
