#pragma once

#include "x500_kit/ldap/ldap_attribute.h"

#include <QtCore/QList>
#include <QtCore/QString>

// One entry found by a search: its DN and the attributes returned. The
// default value is null: an entry read from malformed input.
class LdapSearchResultEntry
{
public:
    LdapSearchResultEntry() = default;
    LdapSearchResultEntry(const QString &objectName, const QList<LdapAttribute> &attributes)
        : m_isNull(false)
        , m_objectName(objectName)
        , m_attributes(attributes)
    {
    }

    bool isNull() const { return m_isNull; }
    const QString &objectName() const { return m_objectName; }
    const QList<LdapAttribute> &attributes() const { return m_attributes; }

private:
    bool m_isNull = true;
    QString m_objectName;
    QList<LdapAttribute> m_attributes;
};
