/*
 * Encodes a modify-DN request: the entry name, the new RDN and the delete-old-RDN flag, then the
 * new superior under context-specific tag 0, but only when one is given.
 */
#include "x500_kit/ldap/impl/ldap_message_modify_dn_request.h"

namespace ldap_impl {

LDAPMessageModifyDNRequest::LDAPMessageModifyDNRequest(qint32 messageId, const QString &entryName,
                                                       const QString &newRdn, bool deleteOldRdn,
                                                       const QString &newSuperior)
    : LDAPMessage(Type, messageId)
    , m_entryName(entryName)
    , m_newRdn(newRdn)
    , m_deleteOldRdn(deleteOldRdn)
    , m_newSuperior(newSuperior)
{
}

Asn1ArgList LDAPMessageModifyDNRequest::toAsn1ArgList() const
{
    Asn1ArgList args;
    args.appendOctetString(m_entryName);
    args.appendOctetString(m_newRdn);
    args.appendBoolean(m_deleteOldRdn);
    // An empty string means no new superior, so the optional element is left out instead of being
    // sent empty.
    if (!m_newSuperior.isEmpty())
        args.appendContextSpecific(0, m_newSuperior);
    return args;
}

} // namespace ldap_impl
