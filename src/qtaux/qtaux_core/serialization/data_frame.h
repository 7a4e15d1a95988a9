#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

// The eight bytes "XPDEVDF:" that open every frame on the stream.
extern const QByteArray dataFrameSignature;

// One message on a byte stream. Wire form: the signature, the data length
// (int32 LE), the checksum of the data (int32 LE) and the data; frames follow
// each other without padding.
//
// The null frame stands for "no frame": nothing complete yet.
class DataFrame
{
public:
    static constexpr int kHeaderSize = 16;
    static constexpr int kDefaultMaxDataLength = 0x800000;

    // The null frame.
    DataFrame() = default;
    // A frame holding data.
    explicit DataFrame(const QByteArray &data);

    bool isNull() const { return m_isNull; }
    // The frame's data; empty for the null frame.
    QByteArray data() const { return m_data; }
    // The wire form: header and data.
    QByteArray toByteArray() const;

    // Cuts the first complete, valid frame out of the front of *buffer and
    // returns it, or returns the null frame when no complete frame is left.
    // Callers append what they receive to their buffer and call this until it
    // returns the null frame.
    //
    // Bytes before a signature are dropped with a critical log; a header whose
    // length is negative or above maxDataLength loses its signature and the
    // search goes on behind it; a frame with a wrong checksum is dropped with a
    // critical log and the next frame is returned in the same call. A buffer
    // without a signature keeps only its last 7 bytes (a signature may be
    // starting there). An incomplete frame stays in the buffer.
    // Only the first two damages of a call are logged as such; further ones in
    // the same call are counted in one more line, so the log does not grow with
    // the bytes a peer sends.
    //
    // Each call scans forward once and shortens the buffer once, so cutting
    // every frame out of a buffer costs time linear in its size.
    [[nodiscard]] static DataFrame readFrom(QByteArray *buffer, int maxDataLength = kDefaultMaxDataLength);

private:
    // 32-bit wrapping sum: h = h * 31 + byte, the bytes taken as signed.
    static qint32 checksum(const char *data, qsizetype size);

    bool m_isNull = true;
    QByteArray m_data;
};
