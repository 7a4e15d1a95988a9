// Bytes from a client socket cut into frames. The first input byte chooses the
// chunk size and the data length limit; the rest is the stream.
#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

// Reads every frame the buffer holds; checks what a read leaves behind.
void drain(QByteArray *buffer, int maxDataLength, QList<QByteArray> *frames)
{
    for (;;) {
        const DataFrame frame = DataFrame::readFrom(buffer, maxDataLength);
        if (frame.isNull())
            break;
        if (frame.data().size() > maxDataLength)
            std::abort();
        frames->append(frame.data());
    }
    // What waits for more input is a frame's start or at most a partial signature.
    if (buffer->size() > 7 && !buffer->startsWith(dataFrameSignature))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(silence), true);
    (void)quiet;
    if (size == 0)
        return 0;

    const int chunk = 1 + data[0] % 32;
    const int maxDataLength = (data[0] & 0x80) ? DataFrame::kDefaultMaxDataLength : data[0] % 64;
    const QByteArray stream(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    QByteArray whole = stream;
    QList<QByteArray> wholeFrames;
    drain(&whole, maxDataLength, &wholeFrames);

    QByteArray chunked;
    QList<QByteArray> chunkedFrames;
    for (qsizetype pos = 0; pos < stream.size(); pos += chunk) {
        chunked += stream.mid(pos, chunk);
        drain(&chunked, maxDataLength, &chunkedFrames);
    }

    // How the stream was cut into chunks changes nothing.
    if (wholeFrames != chunkedFrames || whole != chunked)
        std::abort();

    // Every frame read frames back into bytes that read as the same frame.
    for (const QByteArray &frameData : wholeFrames) {
        QByteArray bytes = DataFrame(frameData).toByteArray();
        const DataFrame again = DataFrame::readFrom(&bytes, maxDataLength);
        if (again.isNull() || again.data() != frameData || !bytes.isEmpty())
            std::abort();
    }
    return 0;
}
