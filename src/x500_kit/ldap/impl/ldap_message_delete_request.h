#pragma once

#include "x500_kit/ldap/impl/ldap_message.h"

namespace ldap_impl {

// The removal of one leaf entry. Its protocolOp is primitive: 4A, the length
// and the DN itself.
class LDAPMessageDeleteRequest final : public LDAPMessage
{
public:
    static constexpr qint32 Type = LDAPMessage::DelRequest;

    LDAPMessageDeleteRequest(qint32 messageId, const QString &entryName);

    Asn1ArgList toAsn1ArgList() const override;
    QByteArray toByteArray() const override;
    Asn1Tag tag() const override;

    const QString &entryName() const { return m_entryName; }

private:
    QString m_entryName;
};

} // namespace ldap_impl
