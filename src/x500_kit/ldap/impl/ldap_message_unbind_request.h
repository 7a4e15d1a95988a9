#pragma once

#include "x500_kit/ldap/impl/ldap_message.h"

namespace ldap_impl {

// The notice that the client is done; the protocolOp is 42 00.
class LDAPMessageUnbindRequest final : public LDAPMessage
{
public:
    static constexpr qint32 Type = LDAPMessage::UnbindRequest;

    explicit LDAPMessageUnbindRequest(qint32 messageId);

    Asn1ArgList toAsn1ArgList() const override;
    Asn1Tag tag() const override;
};

} // namespace ldap_impl
