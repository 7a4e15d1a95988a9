#pragma once

#include "web_server_kit/http_server_core/http_limits.h"
#include "web_server_kit/http_server_core/http_multipart_form_part.h"
#include "web_server_kit/http_server_core/impl/http_content_abstract_reader.h"
#include "web_server_kit/http_server_core/impl/multipart_boundary_markers.h"
#include "web_server_kit/http_server_core/impl/read_ahead_window.h"

#include <QtCore/QList>

#include <memory>

namespace http_server_core_impl {

class HttpContentMultipartFormBodyPartReader;

// A multipart/form-data body, read until its close marker (its length is
// neither announced nor needed): the first line "--" B CR LF with no preamble,
// then parts, each content streamed into a temporary file of its own. Bytes
// after the close marker stay in the device for the next request.
//
// A body over its maximum size in all (kMaxBodySize unless the owner asks
// for less), or with more than kMaxParts parts, is TooLarge. The files of a body that fails are removed with the reader;
// those of a finished body live as long as the request's parts hold them.
class HttpContentMultipartFormBodyReader : public HttpContentAbstractBodyReader
{
public:
    static constexpr qint64 kMaxBodySize = HttpLimits().maxBodySize;
    static constexpr int kMaxParts = 1000;

    explicit HttpContentMultipartFormBodyReader(const MultipartBoundaryMarkers &markers,
                                                qint64 maxBodySize = kMaxBodySize);
    ~HttpContentMultipartFormBodyReader() override;

    HttpContentReadResult readFrom(QIODevice *device) override;
    bool isFinished() const override { return m_finished; }
    // Hands the boundary text (B as UTF-8) and the parts to the request record.
    bool finish(HttpRequestStreamReader *streamReader) override;

private:
    MultipartBoundaryMarkers m_markers;
    qint64 m_bytesLeft;
    // Shared by the parts in turn: one buffer for the body, not one per part.
    ReadAheadWindow m_window;
    bool m_finished = false;
    QList<HttpMultipartFormPart> m_parts;
    std::unique_ptr<HttpContentMultipartFormBodyPartReader> m_partReader;
};

} // namespace http_server_core_impl
