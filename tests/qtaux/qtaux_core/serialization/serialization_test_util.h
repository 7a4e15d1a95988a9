/*
 * Helpers that build expected bytes for the serialization tests: hex text to bytes, an int32 as
 * four little-endian bytes, and a tag byte followed by a payload.
 */
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtEndian>

namespace serialization_test {

// "06 05 00 00 00" -> the five bytes. Blanks are only separators.
inline QByteArray hexBytes(const char *text)
{
    // QByteArray::fromHex skips characters that are not hex digits, which is why blanks can
    // separate bytes.
    return QByteArray::fromHex(QByteArray(text));
}

inline QByteArray int32Bytes(qint32 value)
{
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    return QByteArray(bytes, 4);
}

inline QByteArray tagged(int tag, const QByteArray &payload = QByteArray())
{
    return QByteArray(1, char(tag)) + payload;
}

} // namespace serialization_test
