#pragma once

#include "x500_kit/asn1/asn1_arg_list.h"
#include "x500_kit/ldap/ldap_attribute.h"
#include "x500_kit/ldap/ldap_result.h"

namespace ldap_impl {

class LDAPUtils
{
public:
    // Reads resultCode, matchedDN and diagnosticMessage from the first three
    // elements of a response's contents; further elements (referral, SASL
    // credentials) are ignored. Missing or mistyped elements and an unknown
    // result code log "Wrong args." at critical level and give a null result.
    static LdapResult asn1ArgsToLDAPResult(const Asn1ArgList &args);

    // Appends an attribute as requests carry it: a SEQUENCE of the name and
    // a SET of one OCTET STRING per value, in order.
    static void appendAttribute(Asn1ArgList *list, const LdapAttribute &attribute);
};

} // namespace ldap_impl
