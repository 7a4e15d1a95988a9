#pragma once

#include "x500_kit/ldap/impl/ldap_message.h"

namespace ldap_impl {

// A simple bind of version 3 with a DN and a password.
class LDAPMessageBindRequest final : public LDAPMessage
{
public:
    static constexpr qint32 Type = LDAPMessage::BindRequest;

    LDAPMessageBindRequest(qint32 messageId, const QString &name, const QString &password);

    Asn1ArgList toAsn1ArgList() const override;

    const QString &name() const { return m_name; }
    const QString &password() const { return m_password; }

private:
    QString m_name;
    QString m_password;
};

} // namespace ldap_impl
