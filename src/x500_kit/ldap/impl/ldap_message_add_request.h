/*
 * Declares the add request message, which keeps the entry name and attributes it was built with,
 * exposes them read-only and encodes them through toAsn1ArgList.
 */
#pragma once

#include "x500_kit/ldap/impl/ldap_message.h"
#include "x500_kit/ldap/ldap_attribute.h"

namespace ldap_impl {

// A new entry with its attributes.
class LDAPMessageAddRequest final : public LDAPMessage
{
public:
    // Passed to the base constructor as the message type.
    static constexpr qint32 Type = LDAPMessage::AddRequest;

    LDAPMessageAddRequest(qint32 messageId, const QString &entryName, const QList<LdapAttribute> &attributes);

    Asn1ArgList toAsn1ArgList() const override;

    const QString &entryName() const { return m_entryName; }
    const QList<LdapAttribute> &attributes() const { return m_attributes; }

private:
    QString m_entryName;
    QList<LdapAttribute> m_attributes;
};

} // namespace ldap_impl
