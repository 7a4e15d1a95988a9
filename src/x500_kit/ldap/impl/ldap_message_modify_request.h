/*
 * Declares the modify message, which keeps the target name and the ordered change list it was
 * built with; toAsn1ArgList emits the changes in that same order.
 */
#pragma once

#include "x500_kit/ldap/impl/ldap_message.h"
#include "x500_kit/ldap/ldap_modify_option.h"

namespace ldap_impl {

// Changes to the attributes of one entry.
class LDAPMessageModifyRequest final : public LDAPMessage
{
public:
    static constexpr qint32 Type = LDAPMessage::ModifyRequest;

    LDAPMessageModifyRequest(qint32 messageId, const QString &objectName, const QList<LdapModifyOption> &changes);

    Asn1ArgList toAsn1ArgList() const override;

    const QString &objectName() const { return m_objectName; }
    const QList<LdapModifyOption> &changes() const { return m_changes; }

private:
    QString m_objectName;
    // Encoded in list order; an empty list gives an empty change sequence.
    QList<LdapModifyOption> m_changes;
};

} // namespace ldap_impl
