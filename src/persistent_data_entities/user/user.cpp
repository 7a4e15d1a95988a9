/*
 * Holds a user account record and derives from it a display name, a debug text and password
 * hashes. displayName falls back from the nickname to the full name to the user name. toString
 * lists every field except the password hash.
 */
#include "persistent_data_entities/user/user.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <QtCore/QCryptographicHash>

// Every user built with this constructor is non-null, whatever its id.
User::User(qint64 userId,
           const QString &userName,
           const QString &passwordHash,
           UserStatus status,
           bool isAdmin,
           const UserProperties &properties,
           qint64 createdUtcMillis,
           qint64 lastModifiedUtcMillis)
    : m_isNull(false)
    , m_userId(userId)
    , m_userName(userName)
    , m_passwordHash(passwordHash)
    , m_status(status)
    , m_isAdmin(isAdmin)
    , m_properties(properties)
    , m_createdUtcMillis(createdUtcMillis)
    , m_lastModifiedUtcMillis(lastModifiedUtcMillis)
{
}

QString User::displayName() const
{
    const QString nickname = m_properties.nickname().trimmed();
    if (!nickname.isEmpty()) {
        return nickname;
    }
    // Example: an empty first name and the last name Smith give " Smith", trimmed to Smith. Two
    // empty names give a single blank, trimmed to empty.
    const QString fullName = (m_properties.firstName() + QLatin1Char(' ') + m_properties.lastName()).trimmed();
    if (!fullName.isEmpty()) {
        return fullName;
    }
    // Returned untrimmed, unlike the two names above.
    return m_userName;
}

QString User::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("User::toString")));
    builder.addBool(QStringLiteral("m_isNull"), m_isNull);
    builder.add(QStringLiteral("m_userId"), QString::number(m_userId));
    builder.add(QStringLiteral("m_userName"), m_userName);
    builder.add(QStringLiteral("m_status.name()"), m_status.name());
    builder.addBool(QStringLiteral("m_isAdmin"), m_isAdmin);
    builder.add(QStringLiteral("m_properties.toString()"), m_properties.toString());
    builder.add(QStringLiteral("m_createdUtcMillis"), QString::number(m_createdUtcMillis));
    builder.add(QStringLiteral("m_lastModifiedUtcMillis"), QString::number(m_lastModifiedUtcMillis));
    return builder.toString();
}

QString User::hashPassword(const QString &password)
{
    // toHex yields lower-case hexadecimal ASCII, so fromLatin1 converts it without loss.
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).toHex());
}
