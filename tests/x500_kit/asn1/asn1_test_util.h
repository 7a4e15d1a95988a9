/*
 * Converts spaced hex text to octets and back, printing uppercase space-separated hex, so tests
 * can write and read octet tables.
 */
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <ostream>

// "30 05 02 01 05" <-> bytes, for readable tables of octets.
inline QByteArray asn1Hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

inline QString asn1HexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}
