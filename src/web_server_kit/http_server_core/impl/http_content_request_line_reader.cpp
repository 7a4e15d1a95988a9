#include "web_server_kit/http_server_core/impl/http_content_request_line_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QList>

namespace http_server_core_impl {

HttpContentReadResult HttpContentRequestLineReader::readFrom(QIODevice *device)
{
    if (m_finished)
        return HttpContentReadResult::Continue;
    if (!device || !device->isReadable())
        return HttpContentReadResult::Malformed;

    QByteArray line;
    const HttpContentReadResult lineResult = readLine(device, &line);
    if (lineResult != HttpContentReadResult::Continue || line.isEmpty())
        return lineResult;
    if (line.size() <= 2)
        return HttpContentReadResult::Malformed;

    line.chop(2);
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3)
        return HttpContentReadResult::Malformed;
    if (!HttpRequestMethod::fromString(QString::fromUtf8(parts.at(0)), &m_method))
        return HttpContentReadResult::Malformed;
    m_requestTarget = QString::fromUtf8(parts.at(1));
    m_version = QString::fromUtf8(parts.at(2));
    m_finished = true;
    return HttpContentReadResult::Continue;
}

} // namespace http_server_core_impl
