/*
 * Encodes a simple bind in a fixed order: the protocol version 3, the bind name, then the password
 * under context-specific tag 0.
 */
#include "x500_kit/ldap/impl/ldap_message_bind_request.h"

namespace ldap_impl {

LDAPMessageBindRequest::LDAPMessageBindRequest(qint32 messageId, const QString &name, const QString &password)
    : LDAPMessage(Type, messageId)
    , m_name(name)
    , m_password(password)
{
}

Asn1ArgList LDAPMessageBindRequest::toAsn1ArgList() const
{
    Asn1ArgList args;
    args.appendInteger(3);
    args.appendOctetString(m_name);
    args.appendContextSpecific(0, m_password);
    return args;
}

} // namespace ldap_impl
