#pragma once

#include "x500_kit/ldap/impl/ldap_message.h"

namespace ldap_impl {

// A rename or move of one entry; an empty new superior keeps the parent.
class LDAPMessageModifyDNRequest final : public LDAPMessage
{
public:
    static constexpr qint32 Type = LDAPMessage::ModifyDNRequest;

    LDAPMessageModifyDNRequest(qint32 messageId, const QString &entryName, const QString &newRdn, bool deleteOldRdn,
                               const QString &newSuperior);

    Asn1ArgList toAsn1ArgList() const override;

    const QString &entryName() const { return m_entryName; }
    const QString &newRdn() const { return m_newRdn; }
    bool deleteOldRdn() const { return m_deleteOldRdn; }
    const QString &newSuperior() const { return m_newSuperior; }

private:
    QString m_entryName;
    QString m_newRdn;
    bool m_deleteOldRdn;
    QString m_newSuperior;
};

} // namespace ldap_impl
