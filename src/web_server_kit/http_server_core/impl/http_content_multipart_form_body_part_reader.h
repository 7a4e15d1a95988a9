#pragma once

#include "web_server_kit/http_server_core/http_headers.h"
#include "web_server_kit/http_server_core/http_multipart_form_part.h"
#include "web_server_kit/http_server_core/impl/http_content_abstract_reader.h"

#include <memory>

namespace http_server_core_impl {

class BoundedReadDevice;
class HttpContentHeadersReader;
class HttpContentMultipartFormBodyPartBuffer;
struct MultipartBoundaryMarkers;
class ReadAheadWindow;

// One part of a multipart body: its header block (the request header reader
// with its limits, counted afresh for every part), then its content into a
// temporary file. Reset between parts.
class HttpContentMultipartFormBodyPartReader : public HttpContentAbstractReader
{
public:
    // The markers, the body's byte budget, its read-ahead window and the body
    // itself outlive the reader.
    HttpContentMultipartFormBodyPartReader(const MultipartBoundaryMarkers &markers, qint64 *bytesLeft,
                                           ReadAheadWindow *window, const BoundedReadDevice *body);
    ~HttpContentMultipartFormBodyPartReader() override;

    HttpContentStage stage() const override { return HttpContentStage::Body; }
    HttpContentReadResult readFrom(QIODevice *device) override;
    bool isFinished() const override { return m_finished; }
    // The part ended with the close marker.
    bool isLastPart() const { return m_lastPart; }

    // Moves the finished part into *part: headers, Content-Disposition
    // parameters and the content file at its start. False when the part is
    // not finished or its file could not be completed.
    bool takePart(HttpMultipartFormPart *part);
    // Starts over with the header block of the next part.
    void reset();

    // The "name=value" pieces of a Content-Disposition value, in order: split
    // at every semicolon, then at every equals sign; a piece of exactly two
    // halves gives a parameter (name trimmed, value trimmed and without double
    // quotes), other pieces are skipped.
    static QList<HttpHeader> contentDispositionParameters(const QString &value);

private:
    const MultipartBoundaryMarkers &m_markers;
    qint64 *m_bytesLeft;
    ReadAheadWindow *m_window;
    const BoundedReadDevice *m_body;
    HttpHeaders m_headers;
    bool m_finished = false;
    bool m_lastPart = false;
    std::unique_ptr<HttpContentHeadersReader> m_headersReader;
    std::unique_ptr<HttpContentMultipartFormBodyPartBuffer> m_buffer;
};

} // namespace http_server_core_impl
