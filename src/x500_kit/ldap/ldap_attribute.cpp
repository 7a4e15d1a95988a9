/*
 * Builds non-null attributes and prints them for debugging. The byte-array constructor wraps each
 * array in an LdapAttributeValue, keeping order. toString() decodes each value as UTF-8 and joins
 * them with commas inside braces.
 */
#include "x500_kit/ldap/ldap_attribute.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

LdapAttribute::LdapAttribute(const QString &name, const QList<LdapAttributeValue> &values)
    : m_isNull(false)
    , m_name(name)
    , m_values(values)
{
}

LdapAttribute::LdapAttribute(const QString &name, const QList<QByteArray> &values)
    : m_isNull(false)
    , m_name(name)
{
    m_values.reserve(values.size());
    for (const QByteArray &value : values)
        m_values.append(LdapAttributeValue(value));
}

QString LdapAttribute::toString() const
{
    DebugStringBuilder builder(QStringLiteral("LdapAttribute"));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_name"), m_name);
    builder.add(QStringLiteral("m_values"),
                QLatin1Char('{') + ldapValuesToStringList(m_values).join(QLatin1Char(',')) + QLatin1Char('}'));
    return builder.toString();
}
