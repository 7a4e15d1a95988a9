/*
 * Flattens value lists into their raw octets or their UTF-8 decodings, keeping order. Each
 * function reserves the input's size first, so the result is filled without regrowth.
 */
#include "x500_kit/ldap/ldap_attribute_value.h"

QList<QByteArray> ldapValuesToByteArrayList(const QList<LdapAttributeValue> &values)
{
    QList<QByteArray> result;
    result.reserve(values.size());
    for (const LdapAttributeValue &value : values)
        result.append(value.toByteArray());
    return result;
}

QStringList ldapValuesToStringList(const QList<LdapAttributeValue> &values)
{
    QStringList result;
    result.reserve(values.size());
    for (const LdapAttributeValue &value : values)
        result.append(value.toString());
    return result;
}
