#pragma once

#include "x500_kit/ldap/ldap_attribute_value.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

// An attribute description with its values, in the order received or given.
// The default value is null: an attribute read from malformed input.
class LdapAttribute
{
public:
    LdapAttribute() = default;
    LdapAttribute(const QString &name, const QList<LdapAttributeValue> &values);
    LdapAttribute(const QString &name, const QList<QByteArray> &values);

    bool isNull() const { return m_isNull; }
    const QString &name() const { return m_name; }
    const QList<LdapAttributeValue> &values() const { return m_values; }

    // "LdapAttribute[m_name=mail, m_values={a@example.com,b@example.com}]";
    // values are printed as UTF-8 text.
    QString toString() const;

    friend bool operator==(const LdapAttribute &a, const LdapAttribute &b) = default;

private:
    bool m_isNull = true;
    QString m_name;
    QList<LdapAttributeValue> m_values;
};
