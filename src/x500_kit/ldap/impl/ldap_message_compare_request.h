/*
 * Declares the compare message, which stores the entry name, attribute description and assertion
 * value given at construction and returns them through its getters; toAsn1ArgList does the
 * encoding.
 */
#pragma once

#include "x500_kit/ldap/impl/ldap_message.h"
#include "x500_kit/ldap/ldap_attribute_value.h"

namespace ldap_impl {

// Whether an entry holds an attribute value (answered CompareTrue or CompareFalse).
class LDAPMessageCompareRequest final : public LDAPMessage
{
public:
    // Handed to the base constructor; the answer is matched by message id and response type.
    static constexpr qint32 Type = LDAPMessage::CompareRequest;

    LDAPMessageCompareRequest(qint32 messageId, const QString &entryName, const QString &attributeDescription,
                              const LdapAttributeValue &assertionValue);

    Asn1ArgList toAsn1ArgList() const override;

    const QString &entryName() const { return m_entryName; }
    const QString &attributeDescription() const { return m_attributeDescription; }
    const LdapAttributeValue &assertionValue() const { return m_assertionValue; }

private:
    QString m_entryName;
    QString m_attributeDescription;
    // Held by value, so the request keeps its own copy whatever happens to the caller's object.
    LdapAttributeValue m_assertionValue;
};

} // namespace ldap_impl
