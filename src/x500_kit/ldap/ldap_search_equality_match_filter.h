#pragma once

#include "x500_kit/ldap/ldap_attribute_value.h"
#include "x500_kit/ldap/ldap_search_filter.h"

#include <QtCore/QString>

// (attribute=value): entries with a value of the attribute equal to the
// assertion value under the attribute's equality rule.
class LdapSearchEqualityMatchFilter : public LdapSearchFilter
{
public:
    static constexpr qint32 ChoiceNumber = 3;

    LdapSearchEqualityMatchFilter(const QString &attributeDescription, const LdapAttributeValue &assertionValue)
        : LdapSearchFilter(ChoiceNumber)
        , m_attributeDescription(attributeDescription)
        , m_assertionValue(assertionValue)
    {
    }

    const QString &attributeDescription() const { return m_attributeDescription; }
    const LdapAttributeValue &assertionValue() const { return m_assertionValue; }

private:
    QString m_attributeDescription;
    LdapAttributeValue m_assertionValue;
};
