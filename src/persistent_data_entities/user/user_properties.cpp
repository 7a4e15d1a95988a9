/*
 * Converts a user's profile fields to and from an ArgMap keyed by UserPropertyKey, and formats
 * them for debugging. toByteArray sets every key, empty values included. fromByteArray reads each
 * key with a default, so a missing key, or bytes that cannot be read, leave that field empty,
 * false or without a date. The date of birth travels as a Julian day number in an Int32, with
 * kNoDateOfBirth meaning no date. The personal permissions travel as their own nested byte form.
 */
#include "persistent_data_entities/user/user_properties.h"

#include "persistent_data_entities/user/user_property_key.h"
#include "qtaux/qtaux_core/serialization/arg_map.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

#include <limits>

namespace {

// Written when there is no date of birth or when the day does not fit in 32 bits. Reading it back
// leaves the date invalid.
constexpr qint32 kNoDateOfBirth = -1;

// Example: the list a, b gives {a, b}, and an empty list gives {}.
QString listToString(const QStringList &list)
{
    return QLatin1Char('{') + list.join(QLatin1String(", ")) + QLatin1Char('}');
}

} // namespace

QString UserProperties::firstEmailAddress() const
{
    // Gives a null string when there is no address.
    return m_emailAddresses.isEmpty() ? QString() : m_emailAddresses.constFirst();
}

void UserProperties::setEmailAddress(const QString &emailAddress)
{
    // Replaces the whole list, so a user with two addresses keeps only the given one.
    m_emailAddresses = QStringList{emailAddress};
}

QByteArray UserProperties::toByteArray() const
{
    qint32 julianDay = kNoDateOfBirth;
    if (m_dateOfBirth.isValid()) {
        // Example: 1 January 2000 is Julian day 2451545, well inside the 32-bit range.
        const qint64 day = m_dateOfBirth.toJulianDay();
        // A day beyond 32 bits cannot be stored; rather none than a wrong one.
        if (day >= std::numeric_limits<qint32>::min() && day <= std::numeric_limits<qint32>::max()) {
            julianDay = static_cast<qint32>(day);
        }
    }

    // Every field is set, even an empty one, so the written map carries each key.
    ArgMap map;
    map.setString(UserPropertyKey::Title, m_title);
    map.setString(UserPropertyKey::FirstName, m_firstName);
    map.setString(UserPropertyKey::MiddleName, m_middleName);
    map.setString(UserPropertyKey::LastName, m_lastName);
    map.setString(UserPropertyKey::Nickname, m_nickname);
    map.setInt32(UserPropertyKey::DateOfBirth, julianDay);
    map.setString(UserPropertyKey::JobTitle, m_jobTitle);
    map.setString(UserPropertyKey::JobDepartment, m_jobDepartment);
    map.setString(UserPropertyKey::JobDescription, m_jobDescription);
    map.setStringList(UserPropertyKey::PhoneNumbers, m_phoneNumbers);
    map.setStringList(UserPropertyKey::EmailAddresses, m_emailAddresses);
    map.setStringList(UserPropertyKey::SocialProfileUrls, m_socialProfileUrls);
    map.setStringList(UserPropertyKey::PostalAddresses, m_postalAddresses);
    // The permissions are nested as their own bytes and decoded by
    // GlobalPermissions::fromByteArray on reading.
    map.setByteArray(UserPropertyKey::PersonalGlobalPermissions, m_personalGlobalPermissions.toByteArray());
    map.setBool(UserPropertyKey::IsUserForcedToChangeItsPassword, m_isUserForcedToChangeItsPassword);
    map.setBool(UserPropertyKey::IsUserFromDirectoryServer, m_isUserFromDirectoryServer);
    return map.toByteArray();
}

UserProperties UserProperties::fromByteArray(const QByteArray &bytes)
{
    UserProperties properties;
    ArgMap map;
    // Bytes that are not a readable map give the default properties.
    if (!ArgMap::fromByteArray(bytes, &map)) {
        return properties;
    }
    properties.m_title = map.stringValue(UserPropertyKey::Title, QString());
    properties.m_firstName = map.stringValue(UserPropertyKey::FirstName, QString());
    properties.m_middleName = map.stringValue(UserPropertyKey::MiddleName, QString());
    properties.m_lastName = map.stringValue(UserPropertyKey::LastName, QString());
    properties.m_nickname = map.stringValue(UserPropertyKey::Nickname, QString());
    // A missing key reads as kNoDateOfBirth, so the date stays invalid.
    const qint32 julianDay = map.int32Value(UserPropertyKey::DateOfBirth, kNoDateOfBirth);
    if (julianDay != kNoDateOfBirth) {
        properties.m_dateOfBirth = QDate::fromJulianDay(julianDay);
    }
    properties.m_jobTitle = map.stringValue(UserPropertyKey::JobTitle, QString());
    properties.m_jobDepartment = map.stringValue(UserPropertyKey::JobDepartment, QString());
    properties.m_jobDescription = map.stringValue(UserPropertyKey::JobDescription, QString());
    properties.m_phoneNumbers = map.stringListValue(UserPropertyKey::PhoneNumbers, QStringList());
    properties.m_emailAddresses = map.stringListValue(UserPropertyKey::EmailAddresses, QStringList());
    properties.m_socialProfileUrls = map.stringListValue(UserPropertyKey::SocialProfileUrls, QStringList());
    properties.m_postalAddresses = map.stringListValue(UserPropertyKey::PostalAddresses, QStringList());
    properties.m_personalGlobalPermissions = GlobalPermissions::fromByteArray(
        map.byteArrayValue(UserPropertyKey::PersonalGlobalPermissions, QByteArray()));
    // Missing flags read as false.
    properties.m_isUserForcedToChangeItsPassword = map.boolValue(UserPropertyKey::IsUserForcedToChangeItsPassword, false);
    properties.m_isUserFromDirectoryServer = map.boolValue(UserPropertyKey::IsUserFromDirectoryServer, false);
    return properties;
}

QString UserProperties::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserProperties::toString")));
    builder.add(QStringLiteral("m_title"), m_title);
    builder.add(QStringLiteral("m_firstName"), m_firstName);
    builder.add(QStringLiteral("m_middleName"), m_middleName);
    builder.add(QStringLiteral("m_lastName"), m_lastName);
    builder.add(QStringLiteral("m_nickname"), m_nickname);
    // An invalid date, which is what a missing date of birth is, prints as an empty string.
    builder.add(QStringLiteral("m_dateOfBirth.toString()"), m_dateOfBirth.toString(Qt::TextDate));
    builder.add(QStringLiteral("m_jobTitle"), m_jobTitle);
    builder.add(QStringLiteral("m_jobDepartment"), m_jobDepartment);
    builder.add(QStringLiteral("m_jobDescription"), m_jobDescription);
    // The braces make an empty list visible in the text.
    builder.add(QStringLiteral("m_phoneNumbers"), listToString(m_phoneNumbers));
    builder.add(QStringLiteral("m_emailAddresses"), listToString(m_emailAddresses));
    builder.add(QStringLiteral("m_socialProfileUrls"), listToString(m_socialProfileUrls));
    builder.add(QStringLiteral("m_postalAddresses"), listToString(m_postalAddresses));
    builder.add(QStringLiteral("m_personalGlobalPermissions.toString()"), m_personalGlobalPermissions.toString());
    builder.addBool(QStringLiteral("m_isUserForcedToChangeItsPassword"), m_isUserForcedToChangeItsPassword);
    builder.addBool(QStringLiteral("m_isUserFromDirectoryServer"), m_isUserFromDirectoryServer);
    return builder.toString();
}
