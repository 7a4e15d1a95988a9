#include "web_server_kit/http_server_core/impl/http_content_headers_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>

namespace http_server_core_impl {

HttpContentReadResult HttpContentHeadersReader::readFrom(QIODevice *device)
{
    if (m_finished)
        return HttpContentReadResult::Continue;
    if (!device || !device->isReadable())
        return HttpContentReadResult::Malformed;

    for (;;) {
        QByteArray line;
        const HttpContentReadResult lineResult = readLine(device, &line);
        if (lineResult != HttpContentReadResult::Continue || line.isEmpty())
            return lineResult;
        if (line.size() < 2)
            return HttpContentReadResult::Malformed;
        m_blockSize += line.size();
        if (m_blockSize > kMaxLineLength)
            return HttpContentReadResult::TooLarge;
        if (line == "\r\n") {
            m_finished = true;
            return HttpContentReadResult::Continue;
        }

        line.chop(2);
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            return HttpContentReadResult::Malformed;
        qsizetype valueStart = colon + 1;
        while (valueStart < line.size() && (line.at(valueStart) == ' ' || line.at(valueStart) == '\t'))
            ++valueStart;
        m_headers.addHeader(QString::fromUtf8(line.left(colon)), QString::fromUtf8(line.mid(valueStart)));
    }
}

} // namespace http_server_core_impl
