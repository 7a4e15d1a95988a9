/*
 * Buffers writes in memory and passes them to a temporary file a full block at a time, so the file
 * sees few large writes. write fills the buffer and flushes it on reaching kCapacity; takeFile
 * flushes the rest, rewinds and gives up the file.
 */
#include "web_server_kit/http_server_core/impl/buffered_file_writer.h"

#include "web_server_kit/http_server_core/impl/unbuffered_temporary_file.h"

#include <algorithm>
#include <cstring>

namespace http_server_core_impl {

BufferedFileWriter::BufferedFileWriter()
    : m_file(std::make_unique<UnbufferedTemporaryFile>())
{
    // Without an open file m_file stays null, and write, flush and takeFile all fail.
    if (!m_file->open())
        m_file.reset();
}

BufferedFileWriter::~BufferedFileWriter() = default;

bool BufferedFileWriter::write(const char *data, qint64 size)
{
    if (!m_file)
        return false;
    while (size > 0) {
        // The buffer grows with the content up to its capacity: small parts stay small.
        if (m_capacity - m_size < size && m_capacity < kCapacity) {
            // Example: 100 bytes into an empty buffer give max(100, 0, 512) = 512; 600 more with
            // 100 held give max(700, 1024, 512) = 1024.
            const qint64 capacity = qMin(kCapacity, std::max({m_size + size, 2 * m_capacity, kInitialCapacity}));
            auto buffer = std::make_unique_for_overwrite<char[]>(size_t(capacity));
            if (m_size > 0)
                std::memcpy(buffer.get(), m_buffer.get(), size_t(m_size));
            m_buffer = std::move(buffer);
            m_capacity = capacity;
        }
        // Capped by kCapacity, not the current capacity: a smaller buffer has already been grown
        // above to fit the whole of size.
        const qint64 count = qMin(size, kCapacity - m_size);
        std::memcpy(m_buffer.get() + m_size, data, size_t(count));
        m_size += count;
        data += count;
        size -= count;
        if (m_size == kCapacity && !flush())
            return false;
    }
    return true;
}

bool BufferedFileWriter::flush()
{
    if (!m_file)
        return false;
    qint64 written = 0;
    while (written < m_size) {
        const qint64 count = m_file->write(m_buffer.get() + written, m_size - written);
        if (count <= 0)
            return false;
        written += count;
    }
    m_size = 0;
    return true;
}

std::unique_ptr<UnbufferedTemporaryFile> BufferedFileWriter::takeFile()
{
    if (!flush() || !m_file->seek(0)) {
        m_file.reset();
        return nullptr;
    }
    m_buffer.reset();
    m_capacity = 0;
    return std::move(m_file);
}

} // namespace http_server_core_impl
