#pragma once

#include "web_server_kit/http_server_core/http_limits.h"
#include "web_server_kit/http_server_core/http_multipart_form_part.h"
#include "web_server_kit/http_server_core/impl/bounded_read_device.h"
#include "web_server_kit/http_server_core/impl/http_content_abstract_reader.h"
#include "web_server_kit/http_server_core/impl/multipart_boundary_markers.h"
#include "web_server_kit/http_server_core/impl/read_ahead_window.h"

#include <QtCore/QList>

#include <memory>

namespace http_server_core_impl {

class HttpContentMultipartFormBodyPartReader;

// A multipart/form-data body of the size its Content-Length gives: the first
// line "--" B CR LF with no preamble, then parts, each content streamed into a
// temporary file of its own, up to the close delimiter "--" B "--". The line
// end after the close delimiter is optional; what follows it within the body
// (an epilogue) is read and dropped. No byte past the body's size is taken
// from the device: those belong to the next request. A body that ends before
// its close delimiter is Malformed.
//
// A body over its maximum size in all (kMaxBodySize unless the owner asks
// for less), or with more than kMaxParts parts, is TooLarge. The files of a
// body that fails are removed with the reader; those of a finished body live
// as long as the request's parts hold them.
class HttpContentMultipartFormBodyReader : public HttpContentAbstractBodyReader
{
public:
    static constexpr qint64 kMaxBodySize = HttpLimits().maxBodySize;
    static constexpr int kMaxParts = 1000;

    // bodySize: the body's length, as its Content-Length announces it.
    HttpContentMultipartFormBodyReader(const MultipartBoundaryMarkers &markers, qint64 bodySize,
                                       qint64 maxBodySize = kMaxBodySize);
    ~HttpContentMultipartFormBodyReader() override;

    HttpContentReadResult readFrom(QIODevice *device) override;
    bool isFinished() const override { return m_finished; }
    // Hands the boundary text (B as UTF-8) and the parts to the request record.
    bool finish(HttpRequestStreamReader *streamReader) override;

private:
    HttpContentReadResult readParts();
    // Drops what the body holds after its close delimiter.
    HttpContentReadResult skipEpilogue();

    MultipartBoundaryMarkers m_markers;
    // The body within the connection's device.
    BoundedReadDevice m_body;
    qint64 m_bytesLeft;
    // Shared by the parts in turn: one buffer for the body, not one per part.
    ReadAheadWindow m_window;
    bool m_finished = false;
    // The close delimiter has been read.
    bool m_closed = false;
    QList<HttpMultipartFormPart> m_parts;
    std::unique_ptr<HttpContentMultipartFormBodyPartReader> m_partReader;
};

} // namespace http_server_core_impl
