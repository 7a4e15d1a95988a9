/*
 * Declares the presence filter. It carries only an attribute description and passes choice number
 * 7 to the base, the tag of its alternative in the protocol.
 */
#pragma once

#include "x500_kit/ldap/ldap_search_filter.h"

#include <QtCore/QString>

// (attribute=*): entries that have the attribute.
class LdapSearchPresentFilter : public LdapSearchFilter
{
public:
    static constexpr qint32 ChoiceNumber = 7;

    explicit LdapSearchPresentFilter(const QString &attributeDescription)
        : LdapSearchFilter(ChoiceNumber)
        , m_attributeDescription(attributeDescription)
    {
    }

    const QString &attributeDescription() const { return m_attributeDescription; }

private:
    QString m_attributeDescription;
};
