/*
 * Converts UserPropertyKey between its number and its name and lists every key. fromInt and
 * allValues both treat the keys as the unbroken range Undefined to UserAvatar, so a key added
 * after UserAvatar needs both bounds moved.
 */
#include "persistent_data_entities/src/user/user_property_key.h"

#include <QtCore/QDebug>

UserPropertyKey UserPropertyKey::fromInt(int intValue)
{
    // The range test holds only while the numbers 0 to 17 have no gap.
    if (intValue >= Undefined && intValue <= UserAvatar) {
        return UserPropertyKey(static_cast<Value>(intValue));
    }
    qCritical() << "Unexpected intValue:" << intValue;
    return Undefined;
}

const QList<UserPropertyKey> &UserPropertyKey::allValues()
{
    // The lambda runs once, on first call, and fills the list by counting from Undefined up to
    // UserAvatar.
    static const QList<UserPropertyKey> values = [] {
        QList<UserPropertyKey> list;
        for (int i = Undefined; i <= UserAvatar; ++i) {
            // Each i is within the enumeration, so every key in the list has a name.
            list.append(UserPropertyKey(static_cast<Value>(i)));
        }
        return list;
    }();
    return values;
}

QString UserPropertyKey::name() const
{
    switch (m_value) {
    case Undefined:
        return QStringLiteral("Undefined");
    case Title:
        return QStringLiteral("Title");
    case FirstName:
        return QStringLiteral("FirstName");
    case MiddleName:
        return QStringLiteral("MiddleName");
    case LastName:
        return QStringLiteral("LastName");
    case Nickname:
        return QStringLiteral("Nickname");
    case DateOfBirth:
        return QStringLiteral("DateOfBirth");
    case JobTitle:
        return QStringLiteral("JobTitle");
    case JobDepartment:
        return QStringLiteral("JobDepartment");
    case JobDescription:
        return QStringLiteral("JobDescription");
    case PhoneNumbers:
        return QStringLiteral("PhoneNumbers");
    case EmailAddresses:
        return QStringLiteral("EmailAddresses");
    case SocialProfileUrls:
        return QStringLiteral("SocialProfileUrls");
    case PostalAddresses:
        return QStringLiteral("PostalAddresses");
    case PersonalGlobalPermissions:
        return QStringLiteral("PersonalGlobalPermissions");
    case IsUserForcedToChangeItsPassword:
        return QStringLiteral("IsUserForcedToChangeItsPassword");
    case IsUserFromDirectoryServer:
        return QStringLiteral("IsUserFromDirectoryServer");
    case UserAvatar:
        return QStringLiteral("UserAvatar");
    }
    // Reached for a number outside 0 to 17, such as one from the raw constructor.
    qCritical() << "Unexpected m_value:" << toInt();
    return QString::number(toInt());
}
