#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QtGlobal>

#include <memory>

namespace network_message_processor_impl {

// The compressed form of a message's arguments (a 4-byte big-endian count of
// the plain bytes, then one zlib stream: the form every reader inflates),
// written from pieces that are each compressed on their own. A piece compressed
// once keeps its compressed bytes and their exact size, so that an answer made
// of large records is measured by adding sizes and written by copying, with no
// second pass over its bytes. Each piece starts with an empty history, which
// costs little on pieces of some tens of KiB and more.
//
// Pieces use zlib's fastest level: answers this large are rare, and speed
// matters more than the last percent of their size.
//
// Not thread-safe; one object per thread. Pieces may cross threads.
class SegmentedCompression
{
public:
    // One piece: its deflate blocks, ending on a byte boundary, with the size
    // and checksum of its plain bytes.
    struct Piece
    {
        QByteArray deflated;
        qsizetype plainSize = 0;
        quint32 adler = 1;
    };

    SegmentedCompression();
    ~SegmentedCompression();
    SegmentedCompression(const SegmentedCompression &) = delete;
    SegmentedCompression &operator=(const SegmentedCompression &) = delete;

    Piece compress(QByteArrayView plain);

    // The most bytes compress() can yield for plain bytes of this size.
    static qsizetype maxPieceSize(qsizetype plainSize);
    // Bytes of the form beside its pieces: count, zlib header, last block, checksum.
    static constexpr qsizetype kFormOverhead = 4 + 2 + 2 + 4;

    // Starts a form of plainSize plain bytes in all; append pieces in order,
    // then finish(). The pieces' plain sizes must add up to plainSize.
    void begin(qsizetype plainSize);
    void append(const Piece &piece);
    // Compresses the bytes as a piece of their own and appends it.
    void appendCompressed(QByteArrayView plain);
    QByteArray finish();

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    QByteArray m_form;
    quint32 m_adler = 1;
    qsizetype m_plainSize = 0;
};

} // namespace network_message_processor_impl
