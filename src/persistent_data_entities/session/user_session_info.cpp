/*
 * Gives UserSessionInfo its filled constructor and a debug string. Only the constructor with
 * arguments clears the null flag, so a default-built record stays null.
 */
#include "persistent_data_entities/session/user_session_info.h"

#include "persistent_data_entities/session/ip_v4_address.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

UserSessionInfo::UserSessionInfo(const QByteArray &userSessionIdHash, qint64 userSessionCreatedUtcInMillis,
                                 quint32 clientIpV4Address, ClientType clientType)
    : m_isNull(false)
    , m_userSessionIdHash(userSessionIdHash)
    , m_userSessionCreatedUtcInMillis(userSessionCreatedUtcInMillis)
    , m_clientIpV4Address(clientIpV4Address)
    , m_clientType(clientType)
{
}

QString UserSessionInfo::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserSessionInfo::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    // toHex() gives two hex digits per byte, so the 16-byte hash prints as 32 characters.
    builder.add(QStringLiteral("m_userSessionIdHash"), QString::fromLatin1(m_userSessionIdHash.toHex()));
    builder.add(QStringLiteral("m_userSessionCreatedUtcInMillis"), QString::number(m_userSessionCreatedUtcInMillis));
    builder.add(QStringLiteral("m_clientIpV4Address"), ipV4AddressToString(m_clientIpV4Address));
    // The client type is printed by number rather than through name(), so an out-of-range type
    // prints without a critical log.
    builder.add(QStringLiteral("m_clientType"), QString::number(m_clientType.toInt()));
    return builder.toString();
}
