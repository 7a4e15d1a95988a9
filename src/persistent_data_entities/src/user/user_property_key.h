#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// Names the fields of a user's profile. Keys 1 to 16 are also the keys of the
// profile's byte form; UserAvatar names the user's picture. The numbers are
// stored: never renumber.
class UserPropertyKey
{
public:
    enum Value : qint16 {
        Undefined = 0,
        Title = 1,
        FirstName = 2,
        MiddleName = 3,
        LastName = 4,
        Nickname = 5,
        DateOfBirth = 6,
        JobTitle = 7,
        JobDepartment = 8,
        JobDescription = 9,
        PhoneNumbers = 10,
        EmailAddresses = 11,
        SocialProfileUrls = 12,
        PostalAddresses = 13,
        PersonalGlobalPermissions = 14,
        IsUserForcedToChangeItsPassword = 15,
        IsUserFromDirectoryServer = 16,
        UserAvatar = 17,
    };

    constexpr UserPropertyKey() = default;
    constexpr UserPropertyKey(Value value) : m_value(value) {}
    // Takes the raw number without a check.
    constexpr explicit UserPropertyKey(qint16 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // 0 to 17 give the key of that number; any other number logs
    // "Unexpected intValue:" at critical level and gives Undefined.
    static UserPropertyKey fromInt(int intValue);
    // The eighteen keys 0 to 17, ascending.
    static const QList<UserPropertyKey> &allValues();

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // The key's name; a number outside the enumeration logs
    // "Unexpected m_value:" at critical level and gives the number.
    QString name() const;

    friend constexpr bool operator==(UserPropertyKey a, UserPropertyKey b) = default;
    friend constexpr auto operator<=>(UserPropertyKey a, UserPropertyKey b) = default;

private:
    Value m_value = Undefined;
};
