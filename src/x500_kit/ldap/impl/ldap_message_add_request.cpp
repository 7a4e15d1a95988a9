/*
 * Builds the contents of an add request: the entry name comes first, then one sequence holding
 * each attribute in list order, each written by LDAPUtils::appendAttribute.
 */
#include "x500_kit/ldap/impl/ldap_message_add_request.h"

#include "x500_kit/ldap/impl/ldap_utils.h"

namespace ldap_impl {

LDAPMessageAddRequest::LDAPMessageAddRequest(qint32 messageId, const QString &entryName,
                                             const QList<LdapAttribute> &attributes)
    : LDAPMessage(Type, messageId)
    , m_entryName(entryName)
    , m_attributes(attributes)
{
}

Asn1ArgList LDAPMessageAddRequest::toAsn1ArgList() const
{
    Asn1ArgList attributes;
    for (const LdapAttribute &attribute : m_attributes)
        LDAPUtils::appendAttribute(&attributes, attribute);
    Asn1ArgList args;
    args.appendOctetString(m_entryName);
    // An empty attribute list still gives an empty sequence after the name.
    args.appendSequence(attributes);
    return args;
}

} // namespace ldap_impl
