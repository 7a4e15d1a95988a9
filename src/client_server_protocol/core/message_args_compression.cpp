/*
 * Packs and unpacks message argument bytes in the qCompress layout. compress hands the whole
 * buffer to qCompress. uncompress checks the 4-byte count against the clamped limit before it
 * allocates anything, then drives a zlib stream held by an InflateStream, which ends the stream on
 * every return path. The output buffer doubles up to one byte past the count, so a stream that
 * yields more than it declared is caught. Each call owns its own stream, so calls share no state.
 */
#include "client_server_protocol/core/message_args_compression.h"

#include <QtCore/QDebug>
#include <QtCore/QtEndian>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace client_server_protocol {

namespace message_args_compression {

// The first output buffer; it doubles while the stream yields more.
constexpr qsizetype kInitialOutputSize = 64 * 1024;

// Ends the inflate stream on every way out.
class InflateStream
{
public:
    // The value-initialized m_stream has null zalloc, zfree and opaque, so zlib uses its default
    // allocators; a failed init leaves the flag false and the destructor skips inflateEnd.
    InflateStream() { m_isInitialized = inflateInit(&m_stream) == Z_OK; }
    ~InflateStream()
    {
        if (m_isInitialized)
            inflateEnd(&m_stream);
    }
    // A copy would give two owners of one stream state and a second inflateEnd.
    InflateStream(const InflateStream &) = delete;
    InflateStream &operator=(const InflateStream &) = delete;

    bool isInitialized() const { return m_isInitialized; }
    z_stream *get() { return &m_stream; }

private:
    z_stream m_stream{};
    bool m_isInitialized = false;
};

} // namespace message_args_compression

QByteArray MessageArgsCompression::compress(QByteArrayView uncompressed)
{
    // Level -1 is zlib's default; qCompress writes the 4-byte big-endian count itself.
    return qCompress(reinterpret_cast<const uchar *>(uncompressed.data()), uncompressed.size(), -1);
}

bool MessageArgsCompression::uncompress(QByteArrayView compressed, QByteArray *uncompressed, qsizetype maxSize)
{
    // The clamp turns a negative maxSize into 0 and caps it at kMaxUncompressedSize, so the cast
    // to quint32 cannot wrap; for example, a maxSize of 32 MiB gives a limit of 16 MiB.
    const quint32 limit = quint32(std::clamp<qsizetype>(maxSize, 0, kMaxUncompressedSize));
    if (compressed.size() < 4) {
        qWarning() << "Cannot uncompress message args: only" << compressed.size() << "bytes";
        return false;
    }
    // The count is checked before any allocation, so a body that declares 4 GiB against a 16 MiB
    // limit costs nothing.
    const quint32 declaredSize = qFromBigEndian<quint32>(compressed.data());
    if (declaredSize > limit) {
        qWarning() << "Cannot uncompress message args: declared size" << declaredSize << "exceeds" << limit;
        return false;
    }

    // The count alone, zero, is how qCompress writes no bytes.
    if (declaredSize == 0 && compressed.size() == 4) {
        uncompressed->clear();
        return true;
    }

    message_args_compression::InflateStream inflater;
    if (!inflater.isInitialized()) {
        qWarning() << "Cannot uncompress message args: inflateInit failed";
        return false;
    }
    z_stream *stream = inflater.get();
    const char *input = compressed.data() + 4;
    qsizetype inputLeft = compressed.size() - 4;

    // One spare byte, so that a stream that yields more than it declared is
    // caught even when the count is 0 or the buffer is exactly full.
    const qsizetype outputLimit = qsizetype(declaredSize) + 1;
    QByteArray output;
    // The first buffer is the smaller of count + 1 and 64 KiB: a count of 100 gives 101 bytes, and
    // a count of 1 MiB starts at 64 KiB.
    output.resize(std::min(outputLimit, message_args_compression::kInitialOutputSize));
    qsizetype produced = 0;
    for (;;) {
        // avail_in is a uInt, so very large input is fed in chunks no bigger than its maximum,
        // each one only after zlib has used up the last.
        if (stream->avail_in == 0 && inputLeft > 0) {
            const qsizetype chunk = std::min<qsizetype>(inputLeft, std::numeric_limits<uInt>::max());
            stream->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input));
            stream->avail_in = uInt(chunk);
            input += chunk;
            inputLeft -= chunk;
        }
        // When the buffer is already outputLimit long and full, produced is declaredSize + 1, one
        // byte beyond the count, and the stream has not ended yet.
        if (produced == output.size()) {
            if (output.size() == outputLimit) {
                qWarning() << "Cannot uncompress message args: more data than the declared" << declaredSize
                           << "bytes";
                return false;
            }
            // Growth for a count of 200 KiB: 64 KiB, then 128 KiB, then 200 KiB + 1.
            output.resize(std::min(outputLimit, output.size() * 2));
        }
        // The pointers are set again on every pass because resize may move the buffer.
        stream->next_out = reinterpret_cast<Bytef *>(output.data() + produced);
        stream->avail_out = uInt(output.size() - produced);
        const uInt availableBefore = stream->avail_out;
        const int result = inflate(stream, Z_NO_FLUSH);
        produced += availableBefore - stream->avail_out;
        // Bytes after the stream's end stay unread in avail_in and are ignored.
        if (result == Z_STREAM_END)
            break;
        // Z_BUF_ERROR with avail_out at 0 only means a full buffer, and the next pass grows it.
        if (result == Z_BUF_ERROR && stream->avail_out > 0) {
            // No progress with room to write: the input ran out.
            qWarning() << "Cannot uncompress message args: the data ends early";
            return false;
        }
        // Every other zlib code, such as a data, memory or dictionary error, ends the call here.
        if (result != Z_OK && result != Z_BUF_ERROR) {
            qWarning() << "Cannot uncompress message args: the data is corrupted";
            return false;
        }
    }
    // The stream can end inside the spare byte, yielding exactly declaredSize + 1.
    if (produced > qsizetype(declaredSize)) {
        qWarning() << "Cannot uncompress message args: more data than the declared" << declaredSize << "bytes";
        return false;
    }
    // The unused tail is dropped, so a stream shorter than its count is accepted; *uncompressed is
    // written only on success.
    output.truncate(produced);
    *uncompressed = std::move(output);
    return true;
}

} // namespace client_server_protocol
