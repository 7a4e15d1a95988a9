#pragma once

#include "web_server_kit/http_server_core/impl/http_response_abstract_reader.h"

#include <QtCore/QPointer>

class HttpRequestContext;

namespace http_server_core_impl {

class HttpResponsePartitionReader;

// The head of a response: status line, header lines and the empty line, built
// once in memory by prepare().
class HttpResponseHeadersReader : public HttpResponseAbstractReader
{
    Q_OBJECT

public:
    using HttpResponseAbstractReader::HttpResponseAbstractReader;

    // Builds the head from the context's response; false when the buffer
    // cannot be opened, written or rewound.
    bool prepare(HttpRequestContext *context);

    void setDevice(QIODevice *device) override;
    qint64 read(QIODevice *target, qint64 maxSize) override;
    bool atEnd() const override;

private:
    QPointer<QIODevice> m_source;
    HttpResponsePartitionReader *m_partition = nullptr;
};

} // namespace http_server_core_impl
