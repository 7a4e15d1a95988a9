#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of UserPropertyKey, one row each: X(number, Name).
#define KESTRO_USER_PROPERTY_KEY_MEMBERS(X) \
    X(0, Undefined) \
    X(1, Title) \
    X(2, FirstName) \
    X(3, MiddleName) \
    X(4, LastName) \
    X(5, Nickname) \
    X(6, DateOfBirth) \
    X(7, JobTitle) \
    X(8, JobDepartment) \
    X(9, JobDescription) \
    X(10, PhoneNumbers) \
    X(11, EmailAddresses) \
    X(12, SocialProfileUrls) \
    X(13, PostalAddresses) \
    X(14, PersonalGlobalPermissions) \
    X(15, IsUserForcedToChangeItsPassword) \
    X(16, IsUserFromDirectoryServer) \
    X(17, UserAvatar)

// Names the fields of a user's profile. Keys 1 to 16 are also the keys of the
// profile's byte form; UserAvatar names the user's picture. The numbers are
// stored: never renumber.
class UserPropertyKey
{
public:
    enum Value : qint16 { KESTRO_USER_PROPERTY_KEY_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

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
