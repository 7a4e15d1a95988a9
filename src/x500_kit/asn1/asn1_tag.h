#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The identifier of a BER element: class, primitive or constructed, and tag
// number. Only identifiers of one octet (numbers 0 to 30) and two octets
// (numbers 31 to 127) are written and read.
//
// A value type. The default value is the null tag (class and constructed -1,
// number 0), which only a failed read yields; it equals no real tag.
class Asn1Tag
{
public:
    enum TagClass : qint32 {
        Universal = 0,
        Application = 1,
        ContextSpecific = 2,
        Private = 3,
    };

    enum Form : qint32 {
        Primitive = 0,
        Constructed = 1,
    };

    constexpr Asn1Tag() = default;
    constexpr Asn1Tag(qint32 tagClass, qint32 constructed, qint32 number)
        : m_isNull(false)
        , m_tagClass(tagClass)
        , m_constructed(constructed)
        , m_number(number)
    {
    }

    // The universal tags the directory client uses.
    static constexpr Asn1Tag boolean() { return Asn1Tag(Universal, Primitive, 1); }
    static constexpr Asn1Tag integer() { return Asn1Tag(Universal, Primitive, 2); }
    static constexpr Asn1Tag octetString() { return Asn1Tag(Universal, Primitive, 4); }
    static constexpr Asn1Tag null() { return Asn1Tag(Universal, Primitive, 5); }
    static constexpr Asn1Tag enumerated() { return Asn1Tag(Universal, Primitive, 10); }
    static constexpr Asn1Tag sequence() { return Asn1Tag(Universal, Constructed, 16); }
    static constexpr Asn1Tag set() { return Asn1Tag(Universal, Constructed, 17); }
    // The identifier octet of SEQUENCE (30), which begins every LDAP message.
    static const QByteArray &sequenceIdentifier();

    constexpr bool isNull() const { return m_isNull; }
    constexpr qint32 tagClass() const { return m_tagClass; }
    constexpr qint32 constructed() const { return m_constructed; }
    constexpr qint32 number() const { return m_number; }

    // One octet for numbers 0 to 30 (class in bits 7-6, constructed in bit 5,
    // number in bits 4-0); two octets (1F in the low bits, then the number)
    // for 31 to 127; nothing for the null tag and for numbers outside 0..127,
    // which cannot be written.
    QByteArray toByteArray() const;

    // Reads an identifier from the front of bytes and removes its octets.
    // Fails, returning the null tag and leaving bytes unchanged, on an empty
    // input, on a two-octet form that is missing its second octet, has the
    // top bit of that octet set or names a number below 31, and on a universal
    // tag of number 0 (the end-of-contents octet). Numbers 0 of the other
    // classes are read.
    static Asn1Tag takeFromByteArray(QByteArray &bytes);

    // The same read from raw octets, without removing anything: the tag and,
    // in *octetCount, the number of identifier octets it took.
    static Asn1Tag read(const char *data, qsizetype size, qsizetype *octetCount);

    // "Asn1Tag[class=2, constructed=1, number=3]" or "Asn1Tag[Null]".
    QString toString() const;

    // The null flag takes no part.
    friend constexpr bool operator==(const Asn1Tag &a, const Asn1Tag &b)
    {
        return a.m_tagClass == b.m_tagClass && a.m_constructed == b.m_constructed && a.m_number == b.m_number;
    }

private:
    bool m_isNull = true;
    qint32 m_tagClass = -1;
    qint32 m_constructed = -1;
    qint32 m_number = 0;
};
