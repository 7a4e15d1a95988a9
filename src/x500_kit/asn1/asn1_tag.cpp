/*
 * Writes and reads BER identifier octets for Asn1Tag. toByteArray() packs class, form and number
 * into one or two octets, and read() unpacks them from raw octets. takeFromByteArray() removes the
 * octets read() took, but only when the tag is not null.
 */
#include "x500_kit/asn1/asn1_tag.h"

const QByteArray &Asn1Tag::sequenceIdentifier()
{
    // A function-local static, built once on the first call and shared by every later caller.
    static const QByteArray identifier(1, char(0x30));
    return identifier;
}

QByteArray Asn1Tag::toByteArray() const
{
    if (m_isNull || m_number < 0 || m_number > 127)
        return QByteArray();
    // For a context-specific, constructed tag with number 3, the leading octet is (2 << 6) | (1 <<
    // 5) = A0, so the result is A3. With number 40 the result is BF 28.
    const quint8 leading = quint8(((m_tagClass & 0x3) << 6) | ((m_constructed & 0x1) << 5));
    if (m_number <= 30)
        return QByteArray(1, char(leading | quint8(m_number)));
    QByteArray bytes(2, Qt::Uninitialized);
    bytes[0] = char(leading | 0x1F);
    bytes[1] = char(m_number);
    return bytes;
}

Asn1Tag Asn1Tag::read(const char *data, qsizetype size, qsizetype *octetCount)
{
    if (size < 1)
        return Asn1Tag();
    const quint8 first = quint8(data[0]);
    // 30 splits into class 0, constructed 1 and number 16, which is SEQUENCE.
    const qint32 tagClass = first >> 6;
    const qint32 constructed = (first >> 5) & 0x1;
    qint32 number = first & 0x1F;
    qsizetype count = 1;
    if (number == 0x1F) {
        if (size < 2)
            return Asn1Tag();
        const quint8 second = quint8(data[1]);
        // Numbers above 127 would need more octets; numbers below 31 must
        // use the one-octet form.
        if ((second & 0x80) != 0 || second < 31)
            return Asn1Tag();
        number = second;
        count = 2;
    }
    // This check runs after the two-octet path, so a number of 0 can only come from the one-octet
    // form; *octetCount is left untouched on every failure.
    if (number == 0 && tagClass == Universal)
        return Asn1Tag();
    *octetCount = count;
    return Asn1Tag(tagClass, constructed, number);
}

Asn1Tag Asn1Tag::takeFromByteArray(QByteArray &bytes)
{
    qsizetype count = 0;
    const Asn1Tag tag = read(bytes.constData(), bytes.size(), &count);
    if (!tag.isNull())
        bytes.remove(0, count);
    return tag;
}

QString Asn1Tag::toString() const
{
    if (m_isNull)
        return QStringLiteral("Asn1Tag[Null]");
    return QStringLiteral("Asn1Tag[class=%1, constructed=%2, number=%3]")
        .arg(m_tagClass)
        .arg(m_constructed)
        .arg(m_number);
}
