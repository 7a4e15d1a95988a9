/*
 * Encodes an unbind request as an empty contents list under a primitive application tag, so the
 * protocolOp has no content octets.
 */
#include "x500_kit/ldap/impl/ldap_message_unbind_request.h"

namespace ldap_impl {

LDAPMessageUnbindRequest::LDAPMessageUnbindRequest(qint32 messageId)
    : LDAPMessage(Type, messageId)
{
}

Asn1ArgList LDAPMessageUnbindRequest::toAsn1ArgList() const
{
    return Asn1ArgList();
}

Asn1Tag LDAPMessageUnbindRequest::tag() const
{
    return Asn1Tag(Asn1Tag::Application, Asn1Tag::Primitive, Type);
}

} // namespace ldap_impl
