#pragma once

#include "x500_kit/ldap/impl/ldap_message.h"
#include "x500_kit/ldap/ldap_search_parameters.h"

namespace ldap_impl {

// A search with an equality-match or a present filter. Without a filter the
// request has no contents at all (63 00).
class LDAPMessageSearchRequest final : public LDAPMessage
{
public:
    static constexpr qint32 Type = LDAPMessage::SearchRequest;

    LDAPMessageSearchRequest(qint32 messageId, const LdapSearchParameters &parameters);

    Asn1ArgList toAsn1ArgList() const override;

    const LdapSearchParameters &parameters() const { return m_parameters; }

private:
    LdapSearchParameters m_parameters;
};

} // namespace ldap_impl
