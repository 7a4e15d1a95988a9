#include "web_server_kit/http_server_core/impl/http_content_abstract_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>

#include <cstring>

namespace http_server_core_impl {

HttpContentReadResult HttpContentAbstractReader::readLine(QIODevice *device, QByteArray *line) const
{
    line->clear();
    if (!device->canReadLine()) {
        // Without a line end among this many bytes the line cannot end within the limit.
        if (device->bytesAvailable() >= m_maxLineLength)
            return HttpContentReadResult::TooLarge;
        return HttpContentReadResult::Continue;
    }
    // Read through one buffer of the limit's size, not a new one per line.
    thread_local char buffer[kMaxLineLength + 2];
    const qint64 size = device->readLine(buffer, m_maxLineLength + 2);
    if (size < 0)
        return HttpContentReadResult::Malformed;
    *line = QByteArray(buffer, qsizetype(size));
    if (line->size() > m_maxLineLength)
        return HttpContentReadResult::TooLarge;
    return HttpContentReadResult::Continue;
}

bool HttpContentAbstractReader::isTchar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

} // namespace http_server_core_impl
