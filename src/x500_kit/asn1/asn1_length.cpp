/*
 * Converts a BER definite length to and from its octets. The public constructor picks the form for
 * a value, toByteArray() writes it, and read() parses one from raw octets. fromByteArray() and
 * takeFromByteArray() wrap read(), and the latter also removes the length octets when the read
 * succeeds. Every failed read yields the null length.
 */
#include "x500_kit/asn1/asn1_length.h"

#include <QtCore/QDebug>

Asn1Length::Asn1Length(quint32 value)
    : m_isNull(false)
    , m_value(value)
{
    // 200 gets one further octet and is written 81 C8. 70,000 skips the three-octet form and gets
    // four octets, written 84 00 01 11 70.
    if (value <= 127)
        m_lengthOctetCount = 0;
    else if (value <= 0xFF)
        m_lengthOctetCount = 1;
    else if (value <= 0xFFFF)
        m_lengthOctetCount = 2;
    else
        m_lengthOctetCount = 4;
}

Asn1Length::Asn1Length(qint32 lengthOctetCount, quint32 value)
    : m_isNull(false)
    , m_lengthOctetCount(lengthOctetCount)
    , m_value(value)
{
}

QByteArray Asn1Length::toByteArray() const
{
    if (m_isNull)
        return QByteArray();
    if (m_lengthOctetCount == 0)
        return QByteArray(1, char(m_value));
    // The first octet is 80 ORed with the octet count, followed by the value big-endian; for a
    // count of 2 and a value of 300 the loop shifts by 8 and then by 0, giving 82 01 2C.
    QByteArray bytes(1 + m_lengthOctetCount, Qt::Uninitialized);
    bytes[0] = char(0x80 | m_lengthOctetCount);
    for (qint32 i = 0; i < m_lengthOctetCount; ++i)
        bytes[1 + i] = char(m_value >> (8 * (m_lengthOctetCount - 1 - i)));
    return bytes;
}

Asn1Length Asn1Length::read(const char *data, qsizetype size, qsizetype *octetCount)
{
    // *octetCount is written only on success, so callers must check isNull() before using it.
    if (size < 1)
        return Asn1Length();
    const quint8 first = quint8(data[0]);
    if (first < 0x80) {
        *octetCount = 1;
        return Asn1Length(0, first);
    }
    const qint32 n = first & 0x7F;
    // The availability check runs before the range check, so a long form whose octets have not all
    // arrived fails here silently even when n is out of range. Only a complete input reaches the
    // logging branch, and that includes the indefinite form 80, where n is 0.
    if (size < qsizetype(n) + 1)
        return Asn1Length();
    if (n < 1 || n > 4) {
        qCritical().nospace() << "Unsupported Length octets number: " << n;
        return Asn1Length();
    }
    // For 82 01 2C, value becomes 0x012C = 300 and *octetCount becomes 3. Four octets at most fill
    // a quint32 exactly, so the shifts cannot drop bits.
    quint32 value = 0;
    for (qint32 i = 0; i < n; ++i)
        value = (value << 8) | quint8(data[1 + i]);
    *octetCount = 1 + n;
    return Asn1Length(n, value);
}

Asn1Length Asn1Length::fromByteArray(const QByteArray &bytes)
{
    qsizetype count = 0;
    return read(bytes.constData(), bytes.size(), &count);
}

Asn1Length Asn1Length::takeFromByteArray(QByteArray &bytes)
{
    qsizetype count = 0;
    const Asn1Length length = read(bytes.constData(), bytes.size(), &count);
    if (!length.isNull())
        bytes.remove(0, count);
    return length;
}

QString Asn1Length::toString() const
{
    if (m_isNull)
        return QStringLiteral("Asn1Length[Null]");
    return QStringLiteral("Asn1Length[lengthOctetCount=%1, value=%2]").arg(m_lengthOctetCount).arg(m_value);
}
