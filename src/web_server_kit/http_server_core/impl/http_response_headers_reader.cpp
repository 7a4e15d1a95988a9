/*
 * Serializes a response's status line and headers into an in-memory buffer in prepare, then
 * streams that buffer through partition readers in read. Until prepare has set a source, read
 * returns -1 and atEnd reports true.
 */
#include "web_server_kit/http_server_core/impl/http_response_headers_reader.h"

#include "web_server_kit/http_server_core/http_request_context.h"
#include "web_server_kit/http_server_core/impl/http_response_partition_reader.h"

#include <QtCore/QBuffer>

namespace http_server_core_impl {

namespace http_response_headers_reader_util {

bool writeWhole(QIODevice *device, const QByteArray &bytes)
{
    // A short write counts as a failure, so prepare never serves a truncated head.
    return device->write(bytes) == bytes.size();
}

} // namespace http_response_headers_reader_util

bool HttpResponseHeadersReader::prepare(HttpRequestContext *context)
{
    auto *buffer = new QBuffer(this);
    if (!buffer->open(QIODevice::ReadWrite))
        return false;
    const HttpResponse *response = context->response();
    using http_response_headers_reader_util::writeWhole;
    // Trimming removes any line ends the parts already carry, so the head is exactly the status
    // line, the header lines and one empty line.
    if (!writeWhole(buffer, response->statusLine().trimmed() + "\r\n")
        || !writeWhole(buffer, response->headers().toByteArray().trimmed() + "\r\n") || !writeWhole(buffer, "\r\n"))
        return false;
    setDevice(buffer);
    return buffer->seek(0);
}

void HttpResponseHeadersReader::setDevice(QIODevice *device)
{
    m_source = device;
    delete m_partition;
    m_partition = new HttpResponsePartitionReader(this);
    m_partition->setDevice(device);
}

qint64 HttpResponseHeadersReader::read(QIODevice *target, qint64 maxSize)
{
    if (!m_source || !m_source->isOpen())
        return -1;
    if (atEnd())
        return 0;
    // Once a partition is used up, the next one opens at the buffer's current position.
    if (m_partition->atEnd() && !m_partition->setPartition(m_source->pos()))
        return -1;
    return m_partition->read(target, maxSize);
}

bool HttpResponseHeadersReader::atEnd() const
{
    if (!m_source || !m_source->isOpen())
        return true;
    return m_source->atEnd() && (!m_partition || m_partition->atEnd());
}

} // namespace http_server_core_impl
