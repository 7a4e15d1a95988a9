/*
 * Encodes a modify request as the object name followed by a sequence of changes; each change is
 * its own sequence of an operation code and one attribute.
 */
#include "x500_kit/ldap/impl/ldap_message_modify_request.h"

#include "x500_kit/ldap/impl/ldap_utils.h"

namespace ldap_impl {

LDAPMessageModifyRequest::LDAPMessageModifyRequest(qint32 messageId, const QString &objectName,
                                                   const QList<LdapModifyOption> &changes)
    : LDAPMessage(Type, messageId)
    , m_objectName(objectName)
    , m_changes(changes)
{
}

Asn1ArgList LDAPMessageModifyRequest::toAsn1ArgList() const
{
    Asn1ArgList changes;
    for (const LdapModifyOption &option : m_changes) {
        Asn1ArgList change;
        // The operation value from LdapModifyOption is written as an enumerated exactly as it is,
        // so its numbers are the ones sent.
        change.appendEnumerated(option.operation());
        LDAPUtils::appendAttribute(&change, option.attribute());
        changes.appendSequence(change);
    }
    Asn1ArgList args;
    args.appendOctetString(m_objectName);
    args.appendSequence(changes);
    return args;
}

} // namespace ldap_impl
