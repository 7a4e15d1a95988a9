#pragma once

#include "x500_kit/asn1/asn1_tag.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// An ordered list of BER elements stored back to back in one byte string:
// written by appending typed elements, read by parsing bytes and fetching
// elements by index. Elements are not nested in the list: a SEQUENCE is one
// element, whose contents become a list of their own only when asked for
// with getSequence().
//
// A value type with implicitly shared storage; copies are cheap.
//
// INTEGER and ENUMERATED contents are two's complement, big-endian. The
// writer uses the fewest octets that keep the sign (128 is 00 80, 65,535 is
// 00 FF FF) except that 0 is written as four zero octets and a negative value
// always takes four octets. The reader takes 1 to 4 octets with sign
// extension, or 5 whose first is 00 (their last four as the 32-bit pattern).
class Asn1ArgList
{
public:
    Asn1ArgList() = default;

    qsizetype count() const { return m_offsets.size(); }
    // The encoded elements, back to back.
    QByteArray toByteArray() const { return m_data; }

    void appendBoolean(bool value);
    void appendInteger(qint32 value);
    void appendEnumerated(qint32 value);
    void appendNull();
    void appendOctetString(const QByteArray &value);
    // The text's UTF-8 bytes.
    void appendOctetString(const QString &value);
    void appendSequence(const Asn1ArgList &value);
    void appendSet(const Asn1ArgList &value);
    // Context-specific, constructed, holding the other list's elements.
    void appendContextSpecific(qint32 number, const Asn1ArgList &value);
    // Context-specific, primitive, holding the text's UTF-8 bytes.
    void appendContextSpecific(qint32 number, const QString &value);

    // Parses the whole of bytes into elements; every element must be complete.
    // On success *list gets the elements (sharing the bytes) and true is
    // returned; on failure *list is untouched. An empty input gives an empty
    // list. The contents of the elements are not looked into.
    static bool fromByteArray(const QByteArray &bytes, Asn1ArgList *list);

    // The readers return false for an index out of range and for an element
    // that does not have the expected form, and then leave *value unchanged.

    // The whole element (withHeader) or its contents only.
    bool getElement(qsizetype index, bool withHeader, QByteArray *value) const;
    bool getInteger(qsizetype index, qint32 *value) const;
    bool getEnumerated(qsizetype index, qint32 *value) const;
    bool getOctetString(qsizetype index, QByteArray *value) const;
    // An OCTET STRING's contents decoded as UTF-8.
    bool getString(qsizetype index, QString *value) const;
    // The contents of a SEQUENCE or a SET, parsed with fromByteArray().
    bool getSequence(qsizetype index, Asn1ArgList *value) const;
    bool getSet(qsizetype index, Asn1ArgList *value) const;

    // Reads the identifier and length at the front of data. Returns the
    // header size (identifier and length octets) and sets *tag and
    // *contentsLength, or returns -1 when the header is malformed or has not
    // fully arrived. The contents themselves need not be there.
    static qsizetype readHeader(const char *data, qsizetype size, Asn1Tag *tag, quint32 *contentsLength);

private:
    struct Contents
    {
        const char *begin = nullptr;
        qsizetype size = 0;
    };

    void appendElement(const Asn1Tag &tag, const char *contents, qsizetype size);
    void appendIntegerElement(const Asn1Tag &tag, qint32 value);
    // The element's contents if its identifier is tag; begin is null otherwise.
    Contents contents(qsizetype index, const Asn1Tag &tag) const;
    qsizetype elementEnd(qsizetype index) const;
    bool getIntegerElement(qsizetype index, const Asn1Tag &tag, qint32 *value) const;
    bool getList(qsizetype index, const Asn1Tag &tag, Asn1ArgList *value) const;

    // Start of each element in m_data, ascending; the first is 0.
    QList<qint64> m_offsets;
    QByteArray m_data;
};
