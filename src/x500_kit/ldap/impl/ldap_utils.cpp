/*
 * Converts between Asn1ArgList contents and the LDAP model types. asn1ArgsToLDAPResult reads the
 * three leading LDAPResult elements of a response. appendAttribute builds the SEQUENCE { name, SET
 * OF OCTET STRING } that a request carries for one attribute.
 */
#include "x500_kit/ldap/impl/ldap_utils.h"

#include <QtCore/QDebug>

namespace ldap_impl {

LdapResult LDAPUtils::asn1ArgsToLDAPResult(const Asn1ArgList &args)
{
    qint32 codeNumber = 0;
    QString dn;
    QString diagnosticMessage;
    // The || chain stops at the first read that fails, so later out-parameters may stay empty;
    // every failure gives the null LdapResult.
    if (!args.getEnumerated(0, &codeNumber) || !args.getString(1, &dn) || !args.getString(2, &diagnosticMessage)) {
        qCritical() << "Wrong args.";
        return LdapResult();
    }
    LdapResultCode code = LdapResultCode::Other;
    // A number off the list, such as 9 or 81, fails here after fromInt has logged it, so two
    // critical lines appear.
    if (!LdapResultCode::fromInt(codeNumber, &code)) {
        qCritical() << "Wrong args.";
        return LdapResult();
    }
    return LdapResult(code, dn, diagnosticMessage);
}

void LDAPUtils::appendAttribute(Asn1ArgList *list, const LdapAttribute &attribute)
{
    Asn1ArgList values;
    for (const LdapAttributeValue &value : attribute.values())
        values.appendOctetString(value.toByteArray());
    Asn1ArgList sequence;
    sequence.appendOctetString(attribute.name());
    sequence.appendSet(values);
    list->appendSequence(sequence);
}

} // namespace ldap_impl
