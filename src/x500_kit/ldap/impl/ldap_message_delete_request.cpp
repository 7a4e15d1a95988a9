/*
 * Encodes a delete request whose protocolOp is primitive: toByteArray writes the message id
 * element, then the tag built by tag(), the DN's length and the DN octets, with no inner OCTET
 * STRING around the DN.
 */
#include "x500_kit/ldap/impl/ldap_message_delete_request.h"

#include "x500_kit/asn1/asn1_length.h"

namespace ldap_impl {

LDAPMessageDeleteRequest::LDAPMessageDeleteRequest(qint32 messageId, const QString &entryName)
    : LDAPMessage(Type, messageId)
    , m_entryName(entryName)
{
}

Asn1ArgList LDAPMessageDeleteRequest::toAsn1ArgList() const
{
    Asn1ArgList args;
    args.appendOctetString(m_entryName);
    return args;
}

Asn1Tag LDAPMessageDeleteRequest::tag() const
{
    return Asn1Tag(Asn1Tag::Application, Asn1Tag::Primitive, Type);
}

QByteArray LDAPMessageDeleteRequest::toByteArray() const
{
    if (isNull())
        return QByteArray();
    // The DN is the operation's own contents, not an OCTET STRING inside it.
    QByteArray dn;
    // Element 0 of the list is the DN; if it cannot be read, the whole encoding is empty.
    if (!toAsn1ArgList().getElement(0, false, &dn))
        return QByteArray();
    Asn1ArgList id;
    id.appendInteger(messageId());
    // Example: for the DN "dc=x", four octets long, the id element is followed by 4A, one length
    // octet 04 and the four DN octets.
    return id.toByteArray() + tag().toByteArray() + Asn1Length(quint32(dn.size())).toByteArray() + dn;
}

} // namespace ldap_impl
