/*
 * Decodes the LDAPResult of a result-only response from its elements and makes the whole message
 * null when that decoding gives a null result.
 */
#include "x500_kit/ldap/impl/ldap_message_result_responses.h"

#include "x500_kit/ldap/impl/ldap_utils.h"

namespace ldap_impl {

LDAPMessageResultResponse::LDAPMessageResultResponse(qint32 type, qint32 messageId, const Asn1ArgList &args)
    : LDAPMessage(type, messageId)
    , m_result(LDAPUtils::asn1ArgsToLDAPResult(args))
{
    if (m_result.isNull())
        makeNull();
}

} // namespace ldap_impl
