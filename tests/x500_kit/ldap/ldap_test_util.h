#pragma once

#include "x500_kit/asn1/asn1_arg_list.h"
#include "x500_kit/ldap/impl/ldap_message.h"
#include "x500_kit/ldap/impl/ldap_message_envelope.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

// "30 05 02 01 05" <-> bytes, for readable tables of octets.
inline QByteArray ldapHex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

inline QString ldapHexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// A whole message as sent on the wire.
inline QByteArray ldapWire(const ldap_impl::LDAPMessage &message)
{
    return ldap_impl::LDAPMessageEnvelope(message).toByteArray();
}

// The wire form of a response built from its protocolOp application number
// and contents, as a directory would send it.
inline QByteArray ldapResponseWire(qint32 messageId, qint32 applicationNumber, const Asn1ArgList &contents,
                                   const QByteArray &trailing = QByteArray())
{
    Asn1ArgList id;
    id.appendInteger(messageId);
    QByteArray body = id.toByteArray();
    Asn1ArgList op;
    // An application tag is written like a context-specific one with the class bits changed.
    op.appendContextSpecific(applicationNumber, contents);
    QByteArray opBytes = op.toByteArray();
    opBytes[0] = char((quint8(opBytes.at(0)) & 0x3F) | 0x40);
    body += opBytes + trailing;
    // The envelope: an OCTET STRING of the body with its identifier made 30.
    Asn1ArgList lengthProbe;
    lengthProbe.appendOctetString(body);
    QByteArray probe = lengthProbe.toByteArray();
    probe[0] = char(0x30);
    return probe;
}

inline Asn1ArgList ldapResultContents(qint32 code, const QString &dn = QString(), const QString &message = QString())
{
    Asn1ArgList contents;
    contents.appendEnumerated(code);
    contents.appendOctetString(dn);
    contents.appendOctetString(message);
    return contents;
}

inline Asn1ArgList ldapEntryContents(const QString &dn, const QList<QPair<QString, QList<QByteArray>>> &attributes)
{
    Asn1ArgList list;
    for (const auto &attribute : attributes) {
        Asn1ArgList values;
        for (const QByteArray &value : attribute.second)
            values.appendOctetString(value);
        Asn1ArgList one;
        one.appendOctetString(attribute.first);
        one.appendSet(values);
        list.appendSequence(one);
    }
    Asn1ArgList contents;
    contents.appendOctetString(dn);
    contents.appendSequence(list);
    return contents;
}
