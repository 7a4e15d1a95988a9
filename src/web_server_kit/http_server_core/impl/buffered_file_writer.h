#pragma once

#include <QtCore/QtGlobal>

#include <memory>

namespace http_server_core_impl {

class UnbufferedTemporaryFile;

// Streams bytes into a new temporary file in blocks of kCapacity bytes. When
// the file cannot be created every write fails. A file not taken is removed
// with the writer.
class BufferedFileWriter
{
public:
    static constexpr qint64 kCapacity = 524288;
    // The first block of a part: most form fields fit, a file's content soon outgrows it.
    static constexpr qint64 kInitialCapacity = 512;

    BufferedFileWriter();
    ~BufferedFileWriter();
    BufferedFileWriter(const BufferedFileWriter &) = delete;
    BufferedFileWriter &operator=(const BufferedFileWriter &) = delete;

    // False when there is no file or a block could not be written.
    [[nodiscard]] bool write(const char *data, qint64 size);
    // Writes what is buffered; false on a failed or empty write.
    [[nodiscard]] bool flush();
    // Flushes and hands the file over, positioned at its start; null when
    // there is no file or the flush failed (the file is then removed).
    std::unique_ptr<UnbufferedTemporaryFile> takeFile();

private:
    std::unique_ptr<UnbufferedTemporaryFile> m_file;
    std::unique_ptr<char[]> m_buffer;
    qint64 m_capacity = 0;
    qint64 m_size = 0;
};

} // namespace http_server_core_impl
