#pragma once

#include "x500_kit/ldap/impl/ldap_message.h"
#include "x500_kit/ldap/ldap_search_result_entry.h"

namespace ldap_impl {

// One entry of a search's answer. Decoded, never sent. Malformed entry or
// attribute elements make the entry and the message null.
class LDAPMessageSearchResultEntry final : public LDAPMessage
{
public:
    static constexpr qint32 Type = LDAPMessage::SearchResultEntry;

    LDAPMessageSearchResultEntry(qint32 messageId, const Asn1ArgList &args);

    Asn1ArgList toAsn1ArgList() const override { return Asn1ArgList(); }

    const LdapSearchResultEntry &entry() const { return m_entry; }

private:
    static LdapSearchResultEntry readEntry(const Asn1ArgList &args);

    LdapSearchResultEntry m_entry;
};

} // namespace ldap_impl
