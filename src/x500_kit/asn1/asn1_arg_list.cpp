/*
 * Encodes and decodes a flat list of tag-length-contents elements kept in one byte array, m_data,
 * with m_offsets holding the offset at which each element's tag starts. The append methods write
 * the tag, the length and the contents, and nested lists embed another list's whole encoded bytes
 * as their contents. fromByteArray splits a buffer into elements by walking their headers and
 * checking that each one fits. The getters find an element by its index, read its header again,
 * check its tag and decode its contents. An element ends at the next element's offset, or at the
 * end of the data for the last one.
 */
#include "x500_kit/asn1/asn1_arg_list.h"

#include "x500_kit/asn1/asn1_length.h"

void Asn1ArgList::appendElement(const Asn1Tag &tag, const char *contents, qsizetype size)
{
    // The offset is taken before appending, so it points at the element's tag; appendNull passes a
    // null pointer with size 0.
    m_offsets.append(m_data.size());
    m_data.append(tag.toByteArray());
    m_data.append(Asn1Length(quint32(size)).toByteArray());
    m_data.append(contents, size);
}

void Asn1ArgList::appendIntegerElement(const Asn1Tag &tag, qint32 value)
{
    const quint32 bits = quint32(value);
    char octets[5];
    qsizetype size = 0;
    // For example, 0 encodes as 00 00 00 00 and -1 as FF FF FF FF.
    if (value <= 0) {
        // 0 and the negative values keep all four octets.
        for (int i = 3; i >= 0; --i)
            octets[size++] = char(bits >> (8 * i));
    } else {
        int first = 3;
        // Leading zero octets are skipped, stopping at the last octet so at least one remains: 300
        // (0x012C) gives 01 2C.
        while (first > 0 && ((bits >> (8 * first)) & 0xFF) == 0)
            --first;
        // A leading 00 keeps a first octet with its top bit set positive.
        if (((bits >> (8 * first)) & 0x80) != 0)
            octets[size++] = 0;
        // For example, 200 (0xC8) gets the extra leading 00 and becomes 00 C8, while 127 stays 7F.
        for (int i = first; i >= 0; --i)
            octets[size++] = char(bits >> (8 * i));
    }
    appendElement(tag, octets, size);
}

void Asn1ArgList::appendBoolean(bool value)
{
    // True is written as FF and false as 00, each as a single octet.
    const char octet = value ? char(0xFF) : char(0x00);
    appendElement(Asn1Tag::boolean(), &octet, 1);
}

void Asn1ArgList::appendInteger(qint32 value)
{
    appendIntegerElement(Asn1Tag::integer(), value);
}

void Asn1ArgList::appendEnumerated(qint32 value)
{
    appendIntegerElement(Asn1Tag::enumerated(), value);
}

void Asn1ArgList::appendNull()
{
    appendElement(Asn1Tag::null(), nullptr, 0);
}

void Asn1ArgList::appendOctetString(const QByteArray &value)
{
    appendElement(Asn1Tag::octetString(), value.constData(), value.size());
}

void Asn1ArgList::appendOctetString(const QString &value)
{
    // The string is written as its UTF-8 bytes.
    appendOctetString(value.toUtf8());
}

void Asn1ArgList::appendSequence(const Asn1ArgList &value)
{
    // The contents are the inner list's full encoded elements, headers included.
    appendElement(Asn1Tag::sequence(), value.m_data.constData(), value.m_data.size());
}

void Asn1ArgList::appendSet(const Asn1ArgList &value)
{
    appendElement(Asn1Tag::set(), value.m_data.constData(), value.m_data.size());
}

void Asn1ArgList::appendContextSpecific(qint32 number, const Asn1ArgList &value)
{
    // Taking a list, the context-specific tag is marked constructed; the string overload below
    // marks it primitive.
    appendElement(Asn1Tag(Asn1Tag::ContextSpecific, Asn1Tag::Constructed, number), value.m_data.constData(),
                  value.m_data.size());
}

void Asn1ArgList::appendContextSpecific(qint32 number, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    appendElement(Asn1Tag(Asn1Tag::ContextSpecific, Asn1Tag::Primitive, number), utf8.constData(), utf8.size());
}

qsizetype Asn1ArgList::readHeader(const char *data, qsizetype size, Asn1Tag *tag, quint32 *contentsLength)
{
    // Returns the number of header octets (tag plus length, e.g. 1 + 1 = 2), or -1 when either
    // cannot be read; tag and contentsLength are written only on success.
    qsizetype tagOctets = 0;
    const Asn1Tag readTag = Asn1Tag::read(data, size, &tagOctets);
    if (readTag.isNull())
        return -1;
    qsizetype lengthOctets = 0;
    const Asn1Length length = Asn1Length::read(data + tagOctets, size - tagOctets, &lengthOctets);
    if (length.isNull())
        return -1;
    *tag = readTag;
    *contentsLength = length.value();
    return tagOctets + lengthOctets;
}

bool Asn1ArgList::fromByteArray(const QByteArray &bytes, Asn1ArgList *list)
{
    // Offsets are collected locally, so *list stays untouched when any element fails; empty bytes
    // succeed with an empty list.
    QList<qint64> offsets;
    const char *data = bytes.constData();
    const qint64 size = bytes.size();
    qint64 consumed = 0;
    while (consumed < size) {
        Asn1Tag tag;
        quint32 contentsLength = 0;
        const qsizetype headerSize = readHeader(data + consumed, size - consumed, &tag, &contentsLength);
        if (headerSize < 0)
            return false;
        // 64-bit sums: a 4-octet length cannot wrap.
        if (size - consumed - headerSize < qint64(contentsLength))
            return false;
        offsets.append(consumed);
        consumed += headerSize + qint64(contentsLength);
    }
    list->m_offsets = std::move(offsets);
    // The whole buffer is kept, so each element can be read again at its offset.
    list->m_data = bytes;
    return true;
}

qsizetype Asn1ArgList::elementEnd(qsizetype index) const
{
    return index + 1 < m_offsets.size() ? qsizetype(m_offsets.at(index + 1)) : m_data.size();
}

Asn1ArgList::Contents Asn1ArgList::contents(qsizetype index, const Asn1Tag &tag) const
{
    if (index < 0 || index >= m_offsets.size())
        return Contents();
    const qsizetype begin = qsizetype(m_offsets.at(index));
    const qsizetype end = elementEnd(index);
    Asn1Tag readTag;
    quint32 length = 0;
    const qsizetype headerSize = readHeader(m_data.constData() + begin, end - begin, &readTag, &length);
    // An out-of-range index, a different tag, or contents longer than the element's span all give
    // an empty Contents, which the getters detect by its null begin; zero-length contents still
    // point into m_data.
    if (headerSize < 0 || !(readTag == tag) || end - begin - headerSize < qint64(length))
        return Contents();
    return Contents{m_data.constData() + begin + headerSize, qsizetype(length)};
}

bool Asn1ArgList::getElement(qsizetype index, bool withHeader, QByteArray *value) const
{
    if (index < 0 || index >= m_offsets.size())
        return false;
    const qsizetype begin = qsizetype(m_offsets.at(index));
    const qsizetype end = elementEnd(index);
    // With its header, the element's raw bytes are returned without parsing them or checking the
    // tag.
    if (withHeader) {
        *value = m_data.mid(begin, end - begin);
        return true;
    }
    Asn1Tag tag;
    quint32 length = 0;
    const qsizetype headerSize = readHeader(m_data.constData() + begin, end - begin, &tag, &length);
    if (headerSize < 0)
        return false;
    *value = m_data.mid(begin + headerSize, end - begin - headerSize);
    return true;
}

bool Asn1ArgList::getIntegerElement(qsizetype index, const Asn1Tag &tag, qint32 *value) const
{
    const Contents c = contents(index, tag);
    if (c.begin == nullptr)
        return false;
    const auto *octets = reinterpret_cast<const quint8 *>(c.begin);
    quint32 bits = 0;
    // One to four octets are sign-extended, so FF reads as -1 and 00 C8 as 200; zero octets fail.
    if (c.size >= 1 && c.size <= 4) {
        // Sign extension from the first octet.
        bits = (octets[0] & 0x80) != 0 ? 0xFFFFFFFFu : 0u;
        for (qsizetype i = 0; i < c.size; ++i)
            bits = (bits << 8) | octets[i];
    } else if (c.size == 5 && octets[0] == 0) {
        for (qsizetype i = 1; i < 5; ++i)
            bits = (bits << 8) | octets[i];
    } else {
        return false;
    }
    *value = qint32(bits);
    return true;
}

bool Asn1ArgList::getInteger(qsizetype index, qint32 *value) const
{
    return getIntegerElement(index, Asn1Tag::integer(), value);
}

bool Asn1ArgList::getEnumerated(qsizetype index, qint32 *value) const
{
    return getIntegerElement(index, Asn1Tag::enumerated(), value);
}

bool Asn1ArgList::getOctetString(qsizetype index, QByteArray *value) const
{
    const Contents c = contents(index, Asn1Tag::octetString());
    if (c.begin == nullptr)
        return false;
    *value = QByteArray(c.begin, c.size);
    return true;
}

bool Asn1ArgList::getString(qsizetype index, QString *value) const
{
    const Contents c = contents(index, Asn1Tag::octetString());
    if (c.begin == nullptr)
        return false;
    *value = QString::fromUtf8(c.begin, c.size);
    return true;
}

bool Asn1ArgList::getList(qsizetype index, const Asn1Tag &tag, Asn1ArgList *value) const
{
    const Contents c = contents(index, tag);
    if (c.begin == nullptr)
        return false;
    // The contents are copied and split again, so the call fails when the inner bytes do not
    // divide cleanly into elements.
    return fromByteArray(QByteArray(c.begin, c.size), value);
}

bool Asn1ArgList::getSequence(qsizetype index, Asn1ArgList *value) const
{
    return getList(index, Asn1Tag::sequence(), value);
}

bool Asn1ArgList::getSet(qsizetype index, Asn1ArgList *value) const
{
    return getList(index, Asn1Tag::set(), value);
}
