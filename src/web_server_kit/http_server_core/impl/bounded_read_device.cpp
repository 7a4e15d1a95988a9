#include "web_server_kit/http_server_core/impl/bounded_read_device.h"

#include <QtCore/QByteArray>

namespace http_server_core_impl {

BoundedReadDevice::BoundedReadDevice(qint64 size) : m_unreadInSource(qMax<qint64>(0, size))
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void BoundedReadDevice::setSource(QIODevice *source)
{
    m_source = source;
}

qint64 BoundedReadDevice::visibleInSource() const
{
    if (!m_source || !m_source->isReadable())
        return 0;
    return qMin(m_source->bytesAvailable(), m_unreadInSource);
}

qint64 BoundedReadDevice::bytesAvailable() const
{
    return QIODevice::bytesAvailable() + visibleInSource();
}

bool BoundedReadDevice::canReadLine() const
{
    if (QIODevice::canReadLine())
        return true;
    const qint64 visible = visibleInSource();
    if (visible == 0 || !m_source->canReadLine())
        return false;
    if (visible == m_source->bytesAvailable())
        return true;
    // The source's line end may lie past the bound: look within it, in spans
    // that double, so that a short line costs little however much is held.
    for (qint64 span = 1024;; span *= 2) {
        const qint64 size = qMin(span, visible);
        if (m_source->peek(size).contains('\n'))
            return true;
        if (size == visible)
            return false;
    }
}

qint64 BoundedReadDevice::readData(char *data, qint64 maxSize)
{
    if (!m_source)
        return -1;
    const qint64 size = qMin(maxSize, visibleInSource());
    if (size <= 0)
        return 0;
    const qint64 read = m_source->read(data, size);
    if (read > 0)
        m_unreadInSource -= read;
    return read;
}

qint64 BoundedReadDevice::readLineData(char *data, qint64 maxSize)
{
    if (!m_source)
        return -1;
    const qint64 size = qMin(maxSize, visibleInSource());
    if (size <= 0)
        return 0;
    // The source's readLine reads at most one byte less than it is given and
    // ends the line with a NUL, for which the caller has left room.
    const qint64 read = m_source->readLine(data, size + 1);
    if (read > 0)
        m_unreadInSource -= read;
    return read;
}

qint64 BoundedReadDevice::skipData(qint64 maxSize)
{
    if (!m_source)
        return -1;
    const qint64 size = qMin(maxSize, visibleInSource());
    if (size <= 0)
        return 0;
    const qint64 skipped = m_source->skip(size);
    if (skipped > 0)
        m_unreadInSource -= skipped;
    return skipped;
}

qint64 BoundedReadDevice::writeData(const char *, qint64)
{
    return -1;
}

} // namespace http_server_core_impl
