/*
 * Maps protocol numbers to LdapResultCode and codes to names by expanding the single code list
 * into switch cases. A code added to the list is then accepted and named without any edit here.
 * Numbers and stored values that are off the list are logged at critical level.
 */
#include "x500_kit/ldap/ldap_result_code.h"

#include <QtCore/QDebug>

bool LdapResultCode::fromInt(int intValue, LdapResultCode *code)
{
    switch (intValue) {
#define KESTRO_LDAP_RESULT_CODE_FROM_INT(name, number)                                                                 \
    case number:                                                                                                       \
        *code = LdapResultCode(name);                                                                                  \
        return true;
        KESTRO_LDAP_RESULT_CODE_LIST(KESTRO_LDAP_RESULT_CODE_FROM_INT)
#undef KESTRO_LDAP_RESULT_CODE_FROM_INT
    }
    // Reached for gaps in the list such as 9, 15 or 35, for negative numbers and for anything
    // above 80; *code keeps whatever it held.
    qCritical() << "Unexpected value:" << intValue;
    return false;
}

QString LdapResultCode::name() const
{
    switch (m_value) {
#define KESTRO_LDAP_RESULT_CODE_NAME(name, number)                                                                     \
    case name:                                                                                                         \
        return QStringLiteral(#name);
        KESTRO_LDAP_RESULT_CODE_LIST(KESTRO_LDAP_RESULT_CODE_NAME)
#undef KESTRO_LDAP_RESULT_CODE_NAME
    }
    // A Value can hold an unlisted number, for example static_cast<Value>(9). Such a value falls
    // through the switch to this point and is printed as "9".
    qCritical() << "Unexpected m_value:" << toInt();
    return QString::number(toInt());
}

QString LdapResultCode::toString() const
{
    return name() + QStringLiteral(" (") + QString::number(toInt()) + QLatin1Char(')');
}
