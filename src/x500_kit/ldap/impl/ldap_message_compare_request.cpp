/*
 * Encodes a compare request as the entry name followed by one nested sequence that pairs the
 * attribute description with the asserted value.
 */
#include "x500_kit/ldap/impl/ldap_message_compare_request.h"

namespace ldap_impl {

LDAPMessageCompareRequest::LDAPMessageCompareRequest(qint32 messageId, const QString &entryName,
                                                     const QString &attributeDescription,
                                                     const LdapAttributeValue &assertionValue)
    : LDAPMessage(Type, messageId)
    , m_entryName(entryName)
    , m_attributeDescription(attributeDescription)
    , m_assertionValue(assertionValue)
{
}

Asn1ArgList LDAPMessageCompareRequest::toAsn1ArgList() const
{
    Asn1ArgList assertion;
    assertion.appendOctetString(m_attributeDescription);
    // The value is written from its byte form rather than from a string, so it goes out as octets.
    assertion.appendOctetString(m_assertionValue.toByteArray());
    Asn1ArgList args;
    args.appendOctetString(m_entryName);
    args.appendSequence(assertion);
    return args;
}

} // namespace ldap_impl
