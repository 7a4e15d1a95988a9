#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <QtCore/QDebug>
#include <QtCore/QtEndian>

#include <cstring>
#include <limits>

const QByteArray dataFrameSignature = QByteArrayLiteral("XPDEVDF:");

namespace {

constexpr qsizetype kSignatureSize = 8;

} // namespace

DataFrame::DataFrame(const QByteArray &data)
    : m_isNull(false)
    , m_data(data)
{
}

qint32 DataFrame::checksum(const char *data, qsizetype size)
{
    // Unsigned arithmetic wraps like the 32-bit two's complement sum it stands
    // for. Four bytes per step shorten the chain of dependent multiplications:
    // h' = h*31^4 + b0*31^3 + b1*31^2 + b2*31 + b3.
    auto byte = [data](qsizetype i) { return quint32(qint32(qint8(data[i]))); };
    quint32 h = 0;
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4)
        h = h * 923521u + byte(i) * 29791u + byte(i + 1) * 961u + byte(i + 2) * 31u + byte(i + 3);
    for (; i < size; ++i)
        h = h * 31u + byte(i);
    return qint32(h);
}

QByteArray DataFrame::toByteArray() const
{
    Q_ASSERT(m_data.size() <= std::numeric_limits<qint32>::max());
    char header[kHeaderSize];
    std::memcpy(header, dataFrameSignature.constData(), kSignatureSize);
    qToLittleEndian<qint32>(qint32(m_data.size()), header + 8);
    qToLittleEndian<qint32>(checksum(m_data.constData(), m_data.size()), header + 12);

    QByteArray bytes;
    bytes.reserve(kHeaderSize + m_data.size());
    bytes.append(header, kHeaderSize);
    bytes.append(m_data);
    return bytes;
}

DataFrame DataFrame::readFrom(QByteArray *buffer, int maxDataLength)
{
    // Everything before pos is consumed; the buffer is shortened once, at the end.
    const char *bytes = buffer->constData();
    const qsizetype size = buffer->size();
    qsizetype pos = 0;
    DataFrame frame;
    // A peer can pack a damaged header into every 16 bytes: the first damages
    // of a call are logged as they are (a bad length is followed by the line
    // for the rest of its header), the others only counted in one line.
    constexpr qsizetype kLoggedDamages = 2;
    qsizetype damages = 0;
    const auto firstDamage = [&damages] { return ++damages <= kLoggedDamages; };

    while (pos < size) {
        const qsizetype signatureIndex = buffer->indexOf(dataFrameSignature, pos);
        if (signatureIndex < 0) {
            // Garbage cannot grow the buffer: keep only what may be the start
            // of a signature that the next chunk completes.
            pos = qMax(pos, size - (kSignatureSize - 1));
            break;
        }
        if (signatureIndex > pos) {
            if (firstDamage())
                qCritical() << "Data frame signature " << dataFrameSignature << " found at index"
                            << (signatureIndex - pos)
                            << " while expected at zero index. All previous data will be ignored.";
            pos = signatureIndex;
        }
        if (size - pos < kHeaderSize)
            break;

        const qint32 dataLength = qFromLittleEndian<qint32>(bytes + pos + 8);
        const qint32 storedChecksum = qFromLittleEndian<qint32>(bytes + pos + 12);
        if (dataLength < 0 || dataLength > maxDataLength) {
            if (firstDamage())
                qCritical() << "Invalid dataLength:" << dataLength;
            // Only the signature goes: the next one may lie inside this header or data.
            pos += kSignatureSize;
            continue;
        }
        if (size - pos - kHeaderSize < dataLength)
            break;

        const char *data = bytes + pos + kHeaderSize;
        const qint32 computedChecksum = checksum(data, dataLength);
        if (computedChecksum == storedChecksum) {
            frame = DataFrame(QByteArray(data, dataLength));
            pos += kHeaderSize + dataLength;
            break;
        }
        if (firstDamage())
            qCritical() << "Wrong checksum:" << computedChecksum << ", while" << storedChecksum << "expected";
        pos += kHeaderSize + dataLength;
    }
    if (damages > kLoggedDamages)
        qCritical() << damages - kLoggedDamages << "more damaged frames or runs of bytes before a signature were dropped.";

    if (pos > 0)
        buffer->remove(0, pos);
    return frame;
}
