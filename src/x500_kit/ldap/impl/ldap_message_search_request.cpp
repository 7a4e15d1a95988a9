/*
 * Encodes a search request from its parameters in wire order: base object, scope, alias
 * dereferencing, size and time limits, and the types-only flag. The filter follows as a
 * context-specific choice, then the requested attribute names.
 */
#include "x500_kit/ldap/impl/ldap_message_search_request.h"

#include "x500_kit/ldap/ldap_search_equality_match_filter.h"
#include "x500_kit/ldap/ldap_search_present_filter.h"

namespace ldap_impl {

LDAPMessageSearchRequest::LDAPMessageSearchRequest(qint32 messageId, const LdapSearchParameters &parameters)
    : LDAPMessage(Type, messageId)
    , m_parameters(parameters)
{
}

Asn1ArgList LDAPMessageSearchRequest::toAsn1ArgList() const
{
    const LdapSearchFilter *filter = m_parameters.filter().get();
    // Returns before any field is written, so a missing filter gives no partial request.
    if (filter == nullptr)
        return Asn1ArgList();
    Asn1ArgList args;
    args.appendOctetString(m_parameters.baseObject());
    args.appendEnumerated(m_parameters.scope());
    args.appendEnumerated(m_parameters.derefAliases());
    args.appendInteger(m_parameters.sizeLimit());
    args.appendInteger(m_parameters.timeLimit());
    args.appendBoolean(m_parameters.typesOnly());
    // Only the two filter kinds tested here are encoded; any other LdapSearchFilter type writes no
    // filter element, and the attribute sequence comes right after the flag.
    if (const auto *equality = dynamic_cast<const LdapSearchEqualityMatchFilter *>(filter)) {
        Asn1ArgList assertion;
        assertion.appendOctetString(equality->attributeDescription());
        assertion.appendOctetString(equality->assertionValue().toByteArray());
        // The equality choice is constructed and holds a nested list of the description and the
        // value bytes; the present choice below holds only the description string.
        args.appendContextSpecific(LdapSearchEqualityMatchFilter::ChoiceNumber, assertion);
    } else if (const auto *present = dynamic_cast<const LdapSearchPresentFilter *>(filter)) {
        args.appendContextSpecific(LdapSearchPresentFilter::ChoiceNumber, present->attributeDescription());
    }
    Asn1ArgList attributes;
    for (const QString &attribute : m_parameters.attributes())
        attributes.appendOctetString(attribute);
    args.appendSequence(attributes);
    return args;
}

} // namespace ldap_impl
