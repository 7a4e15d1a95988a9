/*
 * Collects a body of known length as it arrives and, once it is complete, moves it into the stream
 * reader's request record.
 */
#include "web_server_kit/http_server_core/impl/http_content_defined_size_body_reader.h"

#include "web_server_kit/http_server_core/impl/http_request_data.h"
#include "web_server_kit/http_server_core/impl/http_request_stream_reader.h"

#include <QtCore/QIODevice>

namespace http_server_core_impl {

HttpContentReadResult HttpContentDefinedSizeBodyReader::readFrom(QIODevice *device)
{
    if (isFinished())
        return HttpContentReadResult::Continue;
    if (!device || !device->isReadable())
        return HttpContentReadResult::Malformed;
    // Loops because a read may return less than is available; stops at the expected size, so the
    // next request's bytes stay in the device.
    while (!isFinished() && device->bytesAvailable() > 0) {
        // Only what has arrived: a read sized from the announced length would reserve it first.
        const QByteArray bytes = device->read(qMin(m_expectedSize - m_buffer.size(), device->bytesAvailable()));
        if (bytes.isEmpty())
            break;
        m_buffer += bytes;
    }
    return HttpContentReadResult::Continue;
}

bool HttpContentDefinedSizeBodyReader::finish(HttpRequestStreamReader *streamReader)
{
    if (!isFinished())
        return false;
    // A zero expected size is finished from the start, so finish succeeds at once with an empty
    // body.
    streamReader->requestData()->body = std::move(m_buffer);
    m_buffer = QByteArray();
    return true;
}

} // namespace http_server_core_impl
