#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

// Raw little-endian writing without tags or lengths, and strict hex decoding.
class ByteArrayUtil
{
public:
    ByteArrayUtil() = delete;

    static void appendInt8(QByteArray *target, qint8 value);
    static void appendInt16(QByteArray *target, qint16 value);
    static void appendInt64(QByteArray *target, qint64 value);
    static void appendByteArray(QByteArray *target, const QByteArray &value);

    // Decodes pairs of hex digits (either case) into *decoded. Anything else
    // (an odd length, a sign, a blank, a prefix) logs "Wrong hexEncoded arg:"
    // at critical level, returns false and leaves *decoded untouched. The
    // empty text decodes to no bytes.
    [[nodiscard]] static bool fromHex(const QByteArray &hexEncoded, QByteArray *decoded);
};
