#pragma once

#include "x500_kit/ldap/ldap_attribute.h"

#include <QtCore/QtGlobal>

// One change of a modify operation: the operation number as the protocol
// numbers it, and the attribute with the values to add, delete or replace.
class LdapModifyOption
{
public:
    enum Operation : qint32 {
        Add = 0,
        Delete = 1,
        Replace = 2,
    };

    LdapModifyOption(qint32 operation, const LdapAttribute &attribute)
        : m_operation(operation)
        , m_attribute(attribute)
    {
    }

    qint32 operation() const { return m_operation; }
    const LdapAttribute &attribute() const { return m_attribute; }

private:
    qint32 m_operation;
    LdapAttribute m_attribute;
};
