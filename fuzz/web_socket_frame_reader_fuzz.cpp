// Frames an event-stream client sends, read by the stream's frame reader. The
// first input byte chooses the size of the pieces the rest arrives in and,
// in its top bits, the message size limit and the data allowance (never
// refilled, so that both readings see the same). Reading whole and in pieces must
// give the same control frames and the same end; no control payload is over
// 125 bytes, and nothing is reported after a close or a failure.
#include "http_request_processor/impl/websockets/web_socket_frame_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

namespace {

using http_request_processor_impl::WebSocketFrameReader;

QList<QByteArray> readAll(const QByteArray &stream, qsizetype pieceSize, qint64 maxMessageSize, qint64 dataBurstBytes)
{
    WebSocketFrameReader reader(maxMessageSize, dataBurstBytes, 0);
    QList<QByteArray> seen;
    bool ended = false;
    for (qsizetype pos = 0; pos < stream.size(); pos += pieceSize) {
        const QByteArray piece = stream.mid(pos, pieceSize);
        const QList<WebSocketFrameReader::Frame> frames = reader.read(piece.constData(), piece.size());
        for (const WebSocketFrameReader::Frame &frame : frames) {
            if (ended || frame.payload.size() > 125)
                std::abort();
            ended = frame.kind == WebSocketFrameReader::Kind::Close
                    || frame.kind == WebSocketFrameReader::Kind::Failure;
            seen.append(QByteArray::number(int(frame.kind)) + ' ' + QByteArray::number(frame.closeCode) + ' '
                        + frame.payload.toHex() + ' ' + frame.reason.toHex());
        }
        if (ended != reader.hasEnded())
            std::abort();
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype pieceSize = 1 + data[0] % 64;
    const qint64 maxMessageSize = (data[0] & 0x80) != 0 ? 16 : 65536;
    const qint64 dataBurstBytes = (data[0] & 0x40) != 0 ? 256 : 1 << 20;
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (readAll(stream, stream.size() + 1, maxMessageSize, dataBurstBytes)
        != readAll(stream, pieceSize, maxMessageSize, dataBurstBytes))
        std::abort();
    return 0;
}
