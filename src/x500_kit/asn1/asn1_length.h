#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The definite length of a BER element's contents: the short form (0 to 127
// in one octet) or a long form with 1 to 4 further octets. Written long forms
// have 1, 2 or 4 octets; 3 are read as well, since directories use them for
// contents from 64 KiB to 16 MiB. Indefinite lengths and long forms of more
// than 4 octets are not supported.
//
// A value type. The default value is the null length, which only a failed
// read yields.
class Asn1Length
{
public:
    Asn1Length() = default;
    // The shortest form for the value: short up to 127, then 1, 2 or 4 octets.
    explicit Asn1Length(quint32 value);

    bool isNull() const { return m_isNull; }
    // 0 for the short form, else the number of octets after the first (1 to
    // 4); -1 when null.
    qint32 lengthOctetCount() const { return m_lengthOctetCount; }
    quint32 value() const { return m_value; }

    // Nothing for the null length; the value as one octet in the short form;
    // 81 to 84 followed by the value big-endian in as many octets in the
    // long forms.
    QByteArray toByteArray() const;

    // Reads a length from the front of bytes without changing them; the null
    // length on an empty input, on a long form whose octets have not all
    // arrived, and on an unsupported form (indefinite, or more than 4
    // octets), which also logs "Unsupported Length octets number: " at
    // critical level. A long form that a shorter one could hold is accepted.
    static Asn1Length fromByteArray(const QByteArray &bytes);
    // As fromByteArray and, on success, removes the length octets.
    static Asn1Length takeFromByteArray(QByteArray &bytes);

    // The same read from raw octets: the length and, in *octetCount, the
    // number of length octets it took.
    static Asn1Length read(const char *data, qsizetype size, qsizetype *octetCount);

    // Number of octets toByteArray() gives.
    qsizetype encodedSize() const { return m_isNull ? 0 : 1 + m_lengthOctetCount; }

    QString toString() const;

private:
    Asn1Length(qint32 lengthOctetCount, quint32 value);

    bool m_isNull = true;
    qint32 m_lengthOctetCount = -1;
    quint32 m_value = 0;
};
