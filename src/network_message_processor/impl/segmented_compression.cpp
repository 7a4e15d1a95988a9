/*
 * Builds one zlib stream from pieces that are each raw-deflated on their own. compress() resets
 * the single raw deflate stream for each piece and feeds it the bytes in chunks small enough for
 * zlib's 32-bit counters. It ends each piece with a sync flush so the piece stops on a byte
 * boundary, and it falls back to stored blocks when zlib cannot be used or fails. begin() writes
 * the big-endian plain-byte count and the zlib header, append() concatenates piece bytes and folds
 * each piece's Adler-32 into a running one, and finish() closes the stream. Calls run begin, then
 * appends in order, then finish.
 */
#include "network_message_processor/impl/segmented_compression.h"

#include <QtCore/QDebug>
#include <QtCore/QtEndian>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace network_message_processor_impl {

namespace segmented_compression {

// zlib's header for a deflate stream with a 32 KiB window, fastest level.
constexpr char kZlibHeader[2] = {'\x78', '\x01'};
// A last block that is empty (fixed codes, end of block), after pieces that
// end on a byte boundary.
constexpr char kLastBlock[2] = {'\x03', '\x00'};
// Raw deflate (no header of its own), 32 KiB window.
constexpr int kRawWindowBits = -15;
// zlib's default memory level.
constexpr int kMemLevel = 8;
// Input handed to zlib at once; its counters are 32-bit.
constexpr qsizetype kMaxChunk = std::numeric_limits<int>::max() / 2;

} // namespace segmented_compression

// Keeps z_stream out of the header. isInitialized records whether deflateInit2 succeeded, and
// compress() and the destructor check it before touching the stream.
struct SegmentedCompression::Stream
{
    z_stream stream{};
    bool isInitialized = false;
};

SegmentedCompression::SegmentedCompression()
    : m_stream(std::make_unique<Stream>())
{
    // Negative window bits select raw deflate with no header or trailer of its own, so piece bytes
    // can sit between the single header from begin() and the trailer from finish().
    m_stream->isInitialized = deflateInit2(&m_stream->stream, Z_BEST_SPEED, Z_DEFLATED,
                                           segmented_compression::kRawWindowBits, segmented_compression::kMemLevel,
                                           Z_DEFAULT_STRATEGY)
        == Z_OK;
    if (!m_stream->isInitialized)
        qCritical() << "deflateInit2 failed: answers are compressed as stored blocks";
}

SegmentedCompression::~SegmentedCompression()
{
    if (m_stream->isInitialized)
        deflateEnd(&m_stream->stream);
}

// Worked example: 65,536 plain bytes give 65,536 + 16 + 4 + 64 = 65,620, and 0 bytes give 64.
// compress() still grows its buffer by 64 KiB if deflate reaches this bound.
qsizetype SegmentedCompression::maxPieceSize(qsizetype plainSize)
{
    // Stored blocks at worst: 5 bytes per block of at most 65,535 (zlib may cut
    // blocks smaller), deflate's own bound, and the flush's empty stored block.
    return plainSize + plainSize / 4096 + plainSize / 16384 + 64;
}

namespace segmented_compression {

// Stored blocks of the bytes, byte-aligned, not last: the form's fallback
// when zlib cannot be used.
QByteArray storedBlocks(QByteArrayView plain)
{
    // Each stored block is one header byte of zero (not last, stored type, padded to a byte
    // boundary), then LEN and its one's complement NLEN as little-endian 16-bit words, then the
    // bytes. The do-while emits one zero-length block (5 bytes) for empty input. For example,
    // 70,000 bytes become blocks of 65,535 and 4,465 bytes with 10 header bytes in all.
    QByteArray out;
    qsizetype offset = 0;
    do {
        const quint16 length = quint16(std::min<qsizetype>(plain.size() - offset, 65535));
        out.append('\x00');
        char words[4];
        qToLittleEndian<quint16>(length, words);
        qToLittleEndian<quint16>(quint16(~length), words + 2);
        out.append(words, 4);
        out.append(plain.data() + offset, length);
        offset += length;
    } while (offset < plain.size());
    return out;
}

} // namespace segmented_compression

SegmentedCompression::Piece SegmentedCompression::compress(QByteArrayView plain)
{
    Piece piece;
    piece.plainSize = plain.size();
    // The checksum comes from the plain bytes before any branch, so stored fallbacks combine into
    // the form's checksum just like deflated pieces.
    piece.adler = quint32(adler32_z(1, reinterpret_cast<const Bytef *>(plain.data()), size_t(plain.size())));
    z_stream *stream = &m_stream->stream;
    // deflateReset gives every piece an empty history, which lets pieces be concatenated in any
    // combination.
    if (!m_stream->isInitialized || deflateReset(stream) != Z_OK) {
        piece.deflated = segmented_compression::storedBlocks(plain);
        return piece;
    }
    // Sized to the bound up front so the buffer usually never grows.
    piece.deflated.resize(maxPieceSize(plain.size()));
    qsizetype produced = 0;
    qsizetype consumed = 0;
    for (;;) {
        const qsizetype chunk = std::min(plain.size() - consumed, segmented_compression::kMaxChunk);
        // zlib's next_in is not const; deflate only reads input.
        stream->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.data() + consumed));
        stream->avail_in = uInt(chunk);
        // Only the final chunk asks for Z_SYNC_FLUSH. It byte-aligns the output without setting
        // the last-block bit, so another piece or kLastBlock can follow directly.
        const bool isLast = consumed + chunk == plain.size();
        int result = Z_OK;
        do {
            if (produced == piece.deflated.size())
                piece.deflated.resize(piece.deflated.size() + 64 * 1024);
            const qsizetype room =
                std::min<qsizetype>(piece.deflated.size() - produced, segmented_compression::kMaxChunk);
            stream->next_out = reinterpret_cast<Bytef *>(piece.deflated.data() + produced);
            stream->avail_out = uInt(room);
            result = deflate(stream, isLast ? Z_SYNC_FLUSH : Z_NO_FLUSH);
            produced += room - qsizetype(stream->avail_out);
        } while (result == Z_OK && (stream->avail_out == 0 || stream->avail_in > 0));
        consumed += chunk;
        // Any other result drops the partial output and stores the whole piece. The checksum
        // computed earlier still matches.
        if (result != Z_OK && result != Z_BUF_ERROR) {
            qCritical() << "deflate failed:" << result << "- the piece is stored";
            piece.deflated = segmented_compression::storedBlocks(plain);
            return piece;
        }
        if (isLast)
            break;
    }
    // Cuts the buffer to the bytes written and frees spare capacity, since pieces may be kept and
    // copied into several forms.
    piece.deflated.truncate(produced);
    piece.deflated.squeeze();
    return piece;
}

// The reservation is capped at 64 MiB so a large declared size does not allocate everything up
// front. m_adler starts at 1, Adler-32's value for no bytes, and m_plainSize counts down as pieces
// arrive.
void SegmentedCompression::begin(qsizetype plainSize)
{
    m_form.clear();
    m_form.reserve(std::min<qsizetype>(maxPieceSize(plainSize) + kFormOverhead, 64 * 1024 * 1024));
    char count[4];
    qToBigEndian<quint32>(quint32(plainSize), count);
    m_form.append(count, 4);
    m_form.append(segmented_compression::kZlibHeader, 2);
    m_adler = 1;
    m_plainSize = plainSize;
}

void SegmentedCompression::append(const Piece &piece)
{
    m_form.append(piece.deflated);
    // adler32_combine yields the checksum of the concatenation from the two checksums and the
    // second part's length, so piece bytes are never read again.
    m_adler = quint32(adler32_combine(m_adler, piece.adler, z_off_t(piece.plainSize)));
    m_plainSize -= piece.plainSize;
}

void SegmentedCompression::appendCompressed(QByteArrayView plain)
{
    // Empty views are skipped, which leaves both the form and the checksum unchanged.
    if (!plain.isEmpty())
        append(compress(plain));
}

QByteArray SegmentedCompression::finish()
{
    // A mismatch is only logged; the form is still closed and returned.
    if (m_plainSize != 0)
        qCritical() << "A compressed form's pieces miss" << m_plainSize << "of its plain bytes";
    m_form.append(segmented_compression::kLastBlock, 2);
    char checksum[4];
    // zlib's trailer is the Adler-32 of all plain bytes, stored big-endian.
    qToBigEndian<quint32>(m_adler, checksum);
    m_form.append(checksum, 4);
    // Leaves m_form empty for the next begin().
    return std::exchange(m_form, QByteArray());
}

} // namespace network_message_processor_impl
