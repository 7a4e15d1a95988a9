/*
 * Sends one byte range of a seekable source to a target, with optional prefix bytes before it and
 * suffix bytes after it. setDevice takes the source and its size, and setPartition checks and
 * clips the range and moves the source to its first byte. Each read() then writes the rest of the
 * prefix, then range bytes, then the suffix, all within maxSize. The source position alone records
 * how far the range has gone, so nothing else may move the source between reads.
 */
#include "web_server_kit/http_server_core/impl/http_response_partition_reader.h"

namespace http_server_core_impl {

void HttpResponsePartitionReader::setDevice(QIODevice *device)
{
    m_source = device;
    // The size is taken once here, so bytes the source gains later are never part of any range.
    m_sourceSize = device ? device->size() : 0;
    m_firstByte = -1;
    m_lastByte = -1;
    m_prefix.clear();
    m_suffix.clear();
}

bool HttpResponsePartitionReader::setPartition(qint64 firstByte, qint64 lastByte, const QByteArray &prefix,
                                               const QByteArray &suffix)
{
    const qint64 sourceLastByte = m_sourceSize - 1;
    const bool valid = m_source && m_source->isOpen() && firstByte >= 0 && (lastByte < 0 || lastByte >= firstByte)
                       && firstByte <= sourceLastByte;
    if (!valid) {
        m_source = nullptr;
        return false;
    }
    m_firstByte = firstByte;
    // Source of 100 bytes: setPartition(10, 500) gives last byte 99, while setPartition(150) fails
    // at the check above.
    m_lastByte = lastByte < 0 ? sourceLastByte : qMin(lastByte, sourceLastByte);
    m_prefix = prefix;
    m_suffix = suffix;
    return m_source->seek(firstByte);
}

qint64 HttpResponsePartitionReader::writeBytes(QIODevice *target, QByteArray *bytes, qint64 maxSize)
{
    if (bytes->isEmpty() || maxSize <= 0)
        return 0;
    const qint64 written = target->write(bytes->constData(), qMin<qint64>(bytes->size(), maxSize));
    if (written < 0)
        return -1;
    // Only the bytes the target took are dropped, so the next call resumes at the first unsent
    // byte.
    bytes->remove(0, written);
    return written;
}

qint64 HttpResponsePartitionReader::read(QIODevice *target, qint64 maxSize)
{
    if (!m_source || !m_source->isOpen())
        return -1;
    if (atEnd())
        return 0;

    qint64 total = writeBytes(target, &m_prefix, maxSize);
    if (total < 0)
        return -1;
    // Range bytes must not overtake a partly sent prefix.
    if (!m_prefix.isEmpty())
        return total;

    while (m_firstByte >= 0 && !m_source->atEnd() && m_source->pos() <= m_lastByte && total < maxSize) {
        const qint64 position = m_source->pos();
        // Last byte 99, position 90 and 4096 bytes still allowed: 10 bytes are asked for.
        const qint64 wanted = qMin(m_lastByte - position + 1, maxSize - total);
        const QByteArray chunk = m_source->read(wanted);
        if (chunk.isEmpty())
            return -1;
        const qint64 written = target->write(chunk);
        if (written < 0)
            return -1;
        total += written;
        // Moving the source back makes the next read send the bytes the target refused.
        if (written < chunk.size()) {
            if (!m_source->seek(position + written))
                return -1;
            return total;
        }
    }

    // The suffix starts only once the range is done, and gets what is left of maxSize.
    if (m_firstByte < 0 || m_source->atEnd() || m_source->pos() > m_lastByte) {
        const qint64 suffixWritten = writeBytes(target, &m_suffix, maxSize - total);
        if (suffixWritten < 0)
            return -1;
        total += suffixWritten;
    }
    return total;
}

bool HttpResponsePartitionReader::atEnd() const
{
    if (!m_source || !m_source->isOpen())
        return true;
    // Unsent prefix or suffix bytes keep the reader going even when the range is exhausted.
    if (!m_prefix.isEmpty() || !m_suffix.isEmpty())
        return false;
    return m_firstByte < 0 || m_source->pos() > m_lastByte || m_source->atEnd();
}

} // namespace http_server_core_impl
