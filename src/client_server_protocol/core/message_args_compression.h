#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QtGlobal>

namespace client_server_protocol {

// The compressed form of a message's argument bytes: a 4-byte big-endian count
// of the uncompressed bytes, then a zlib stream of them (the qCompress form).
class MessageArgsCompression
{
public:
    MessageArgsCompression() = delete;

    // The most a compressed body may declare and uncompress to: twice the
    // largest frame payload (8 MiB), so that one message costs a small
    // multiple of what its frame may carry.
    static constexpr quint32 kMaxUncompressedSize = 16 * 1024 * 1024;

    // qCompress at zlib's default level.
    static QByteArray compress(QByteArrayView uncompressed);

    // Inflates a body that came from a peer. The output grows with what the
    // stream yields, never beyond the declared count, so a false count costs
    // no memory. Refused, with a warning and *uncompressed untouched: fewer
    // than 4 bytes, a count above maxSize (nothing is allocated; a maxSize
    // above kMaxUncompressedSize counts as that),
    // a stream that is damaged, ends early or yields more than its count.
    // A stream that yields less than its count is accepted; bytes after the
    // stream's end are ignored; a zero count without a stream is no bytes.
    static bool uncompress(QByteArrayView compressed, QByteArray *uncompressed,
                           qsizetype maxSize = kMaxUncompressedSize);
};

} // namespace client_server_protocol
