/*
 * Decodes a search result entry. readEntry reads the object name and the attribute sequence, where
 * each attribute is a name and a set of octet-string values, and builds an LdapSearchResultEntry
 * from them. The constructor makes the message null when that entry is null.
 */
#include "x500_kit/ldap/impl/ldap_message_search_result_entry.h"

namespace ldap_impl {

LDAPMessageSearchResultEntry::LDAPMessageSearchResultEntry(qint32 messageId, const Asn1ArgList &args)
    : LDAPMessage(Type, messageId)
    , m_entry(readEntry(args))
{
    if (m_entry.isNull())
        makeNull();
}

LdapSearchResultEntry LDAPMessageSearchResultEntry::readEntry(const Asn1ArgList &args)
{
    QString objectName;
    Asn1ArgList attributeList;
    // A missing or wrong-kind element at any level returns the default entry, and any attributes
    // read so far are discarded.
    if (!args.getString(0, &objectName) || !args.getSequence(1, &attributeList))
        return LdapSearchResultEntry();
    QList<LdapAttribute> attributes;
    // The sizes of the lists are known before the loops, so capacity is reserved up front.
    attributes.reserve(attributeList.count());
    for (qsizetype i = 0; i < attributeList.count(); ++i) {
        Asn1ArgList attributeArgs;
        QString name;
        Asn1ArgList valueList;
        if (!attributeList.getSequence(i, &attributeArgs) || !attributeArgs.getString(0, &name)
            || !attributeArgs.getSet(1, &valueList))
            return LdapSearchResultEntry();
        QList<LdapAttributeValue> values;
        values.reserve(valueList.count());
        for (qsizetype j = 0; j < valueList.count(); ++j) {
            QByteArray value;
            if (!valueList.getOctetString(j, &value))
                return LdapSearchResultEntry();
            // Values stay raw octets; nothing is decoded as text here.
            values.append(LdapAttributeValue(value));
        }
        attributes.append(LdapAttribute(name, values));
    }
    return LdapSearchResultEntry(objectName, attributes);
}

} // namespace ldap_impl
