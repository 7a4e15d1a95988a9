/*
 * Builds a non-null mailbox from an address and a display name, and prints all three fields, the
 * null flag included, as a debug string.
 */
#include "email_kit/email_address.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"

EmailAddress::EmailAddress(const QString &address, const QString &name)
    : m_isNull(false)
    , m_address(address)
    , m_name(name)
{
}

QString EmailAddress::toString() const
{
    DebugStringBuilder builder(QStringLiteral("EmailAddress"));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_address"), m_address);
    builder.add(QStringLiteral("m_name"), m_name);
    return builder.toString();
}
