#pragma once

#include "web_server_kit/http_server_core/impl/http_content_abstract_reader.h"

#include <QtCore/QByteArray>

namespace http_server_core_impl {

// A body of a known size (0 for requests without one), kept in memory. The
// buffer grows only as bytes arrive; bytes beyond the body stay in the device
// for the next request.
class HttpContentDefinedSizeBodyReader : public HttpContentAbstractBodyReader
{
public:
    explicit HttpContentDefinedSizeBodyReader(qint64 expectedSize) : m_expectedSize(expectedSize) {}

    HttpContentReadResult readFrom(QIODevice *device) override;
    bool isFinished() const override { return m_buffer.size() == m_expectedSize; }
    bool finish(HttpRequestStreamReader *streamReader) override;

private:
    qint64 m_expectedSize;
    QByteArray m_buffer;
};

} // namespace http_server_core_impl
