/*
 * Appends raw numbers in little-endian order and decodes hex text. No tags or lengths are written,
 * so a reader must already know the layout.
 */
#include "qtaux/qtaux_core/serialization/byte_array_util.h"

#include <QtCore/QDebug>
#include <QtCore/QtEndian>

namespace {

template<typename T>
void appendLittleEndian(QByteArray *target, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian<T>(value, bytes);
    target->append(bytes, sizeof(bytes));
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 marks a character that is not a hex digit, and fromHex rejects the whole text when it
    // sees one.
    return -1;
}

} // namespace

void ByteArrayUtil::appendInt8(QByteArray *target, qint8 value)
{
    target->append(static_cast<char>(value));
}

void ByteArrayUtil::appendInt16(QByteArray *target, qint16 value)
{
    appendLittleEndian(target, value);
}

void ByteArrayUtil::appendInt64(QByteArray *target, qint64 value)
{
    appendLittleEndian(target, value);
}

void ByteArrayUtil::appendByteArray(QByteArray *target, const QByteArray &value)
{
    target->append(value);
}

bool ByteArrayUtil::fromHex(const QByteArray &hexEncoded, QByteArray *decoded)
{
    // Unlike QByteArray::fromHex, nothing is skipped: every character must be
    // a hex digit (QByteArray::toUShort would also take signs, blanks and "0x").
    if (hexEncoded.size() % 2 != 0) {
        qCritical() << "Wrong hexEncoded arg:" << hexEncoded;
        return false;
    }
    // *decoded is written only after every pair has decoded, so a failure leaves it as it was.
    // Empty text skips the loop and yields no bytes.
    QByteArray bytes(hexEncoded.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int high = hexDigitValue(hexEncoded.at(2 * i));
        const int low = hexDigitValue(hexEncoded.at(2 * i + 1));
        if (high < 0 || low < 0) {
            qCritical() << "Wrong hexEncoded arg:" << hexEncoded;
            return false;
        }
        // Each pair gives one byte, high digit first: "0aFf" decodes to 0x0A and then 15*16+15 =
        // 255.
        bytes[i] = static_cast<char>(high * 16 + low);
    }
    *decoded = bytes;
    return true;
}
