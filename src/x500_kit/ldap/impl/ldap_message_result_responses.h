/*
 * Declares one shared base for the responses that carry only an LDAPResult, and a template that
 * gives each response kind its fixed type. Every kind therefore decodes through the same
 * constructor, and readers reach the result through result().
 */
#pragma once

#include "x500_kit/ldap/impl/ldap_message.h"
#include "x500_kit/ldap/ldap_result.h"

namespace ldap_impl {

// The responses that carry only an LDAPResult. They are decoded, never sent:
// their contents list is empty. A malformed result makes the message null.
class LDAPMessageResultResponse : public LDAPMessage
{
public:
    Asn1ArgList toAsn1ArgList() const override { return Asn1ArgList(); }

    const LdapResult &result() const { return m_result; }

protected:
    // Protected: objects come from the template below, which passes its own ResponseType.
    LDAPMessageResultResponse(qint32 type, qint32 messageId, const Asn1ArgList &args);

private:
    LdapResult m_result;
};

// Each instantiation is a distinct class. A dynamic_cast to LDAPMessageSearchResultDone fails for
// an object built as LDAPMessageBindResponse, while a cast to LDAPMessageResultResponse succeeds
// for both.
template<qint32 ResponseType>
class LDAPMessageResultResponseOf final : public LDAPMessageResultResponse
{
public:
    // Lets callers name the type of each alias, the same way the request classes do.
    static constexpr qint32 Type = ResponseType;

    LDAPMessageResultResponseOf(qint32 messageId, const Asn1ArgList &args)
        : LDAPMessageResultResponse(ResponseType, messageId, args)
    {
    }
};

using LDAPMessageBindResponse = LDAPMessageResultResponseOf<LDAPMessage::BindResponse>;
using LDAPMessageSearchResultDone = LDAPMessageResultResponseOf<LDAPMessage::SearchResultDone>;
using LDAPMessageModifyResponse = LDAPMessageResultResponseOf<LDAPMessage::ModifyResponse>;
using LDAPMessageAddResponse = LDAPMessageResultResponseOf<LDAPMessage::AddResponse>;
using LDAPMessageDeleteResponse = LDAPMessageResultResponseOf<LDAPMessage::DelResponse>;
using LDAPMessageModifyDNResponse = LDAPMessageResultResponseOf<LDAPMessage::ModifyDNResponse>;
using LDAPMessageCompareResponse = LDAPMessageResultResponseOf<LDAPMessage::CompareResponse>;

} // namespace ldap_impl
