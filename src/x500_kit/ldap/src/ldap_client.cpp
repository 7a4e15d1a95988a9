/*
 * Returns a new ldap_impl::LDAPClientImpl built with parent.
 */
#include "x500_kit/ldap/src/ldap_client.h"

#include "x500_kit/ldap/src/impl/ldap_client_impl.h"

LdapClient *LdapClient::create(QObject *parent)
{
    return new ldap_impl::LDAPClientImpl(parent);
}
