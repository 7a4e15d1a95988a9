/*
 * Holds a QMap from user property key to directory attribute name, seeded so that every mappable
 * key has an entry. defaultMapping overwrites entries with common LDAP attribute names, and
 * attributeName is the lookup. The byte form is a flat ArgList of (Int16 key number, String name)
 * pairs written in map order. fromByteArray layers the pairs it reads over the constructor's
 * mapping, so keys absent from a blob stay present with empty names.
 */
#include "persistent_data_entities/server_options/directory_field_mapping.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QDebug>
#include <QtCore/QStringList>

DirectoryFieldMapping::DirectoryFieldMapping()
{
    // Seeding every key means map(), toString and toByteArray list all fourteen keys even before
    // any name is set.
    for (const UserPropertyKey &key : mappableKeys()) {
        m_map.insert(key, QString());
    }
}

DirectoryFieldMapping DirectoryFieldMapping::defaultMapping()
{
    DirectoryFieldMapping mapping;
    // Keys set to an empty QString here are not taken from the directory; inserting them anyway
    // keeps the assignment for each key explicit.
    mapping.m_map.insert(UserPropertyKey::Title, QString());
    mapping.m_map.insert(UserPropertyKey::FirstName, QStringLiteral("givenName"));
    mapping.m_map.insert(UserPropertyKey::MiddleName, QStringLiteral("initials"));
    mapping.m_map.insert(UserPropertyKey::LastName, QStringLiteral("sn"));
    mapping.m_map.insert(UserPropertyKey::Nickname, QStringLiteral("displayName"));
    mapping.m_map.insert(UserPropertyKey::DateOfBirth, QString());
    mapping.m_map.insert(UserPropertyKey::JobTitle, QStringLiteral("title"));
    mapping.m_map.insert(UserPropertyKey::JobDepartment, QStringLiteral("department"));
    mapping.m_map.insert(UserPropertyKey::JobDescription, QString());
    mapping.m_map.insert(UserPropertyKey::PhoneNumbers, QStringLiteral("telephoneNumber"));
    mapping.m_map.insert(UserPropertyKey::EmailAddresses, QStringLiteral("mail"));
    mapping.m_map.insert(UserPropertyKey::SocialProfileUrls, QString());
    mapping.m_map.insert(UserPropertyKey::PostalAddresses, QStringLiteral("streetAddress"));
    mapping.m_map.insert(UserPropertyKey::UserAvatar, QStringLiteral("thumbnailPhoto"));
    return mapping;
}

const QList<UserPropertyKey> &DirectoryFieldMapping::mappableKeys()
{
    // This order only drives iteration in the constructor; the map orders itself by key, so the
    // order here never reaches the blob or toString.
    static const QList<UserPropertyKey> keys{
        UserPropertyKey::FirstName,       UserPropertyKey::MiddleName,     UserPropertyKey::LastName,
        UserPropertyKey::Title,           UserPropertyKey::UserAvatar,     UserPropertyKey::Nickname,
        UserPropertyKey::DateOfBirth,     UserPropertyKey::JobTitle,       UserPropertyKey::JobDepartment,
        UserPropertyKey::JobDescription,  UserPropertyKey::PhoneNumbers,   UserPropertyKey::EmailAddresses,
        UserPropertyKey::SocialProfileUrls, UserPropertyKey::PostalAddresses,
    };
    return keys;
}

QString DirectoryFieldMapping::attributeName(const UserPropertyKey &key) const
{
    return m_map.value(key);
}

DirectoryFieldMapping DirectoryFieldMapping::fromByteArray(const QByteArray &bytes)
{
    DirectoryFieldMapping mapping;
    ArgReader reader(bytes);
    while (reader.hasNext()) {
        const qint16 keyNumber = reader.readInt16();
        const QString name = reader.readString();
        // Checked after both reads so that a pair cut short is not stored. The check after the
        // loop then turns any error into the constructor's mapping, dropping the pairs already
        // read.
        if (reader.hasError()) {
            break;
        }
        mapping.m_map.insert(UserPropertyKey::fromInt(keyNumber), name);
    }
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return DirectoryFieldMapping();
    }
    return mapping;
}

QByteArray DirectoryFieldMapping::toByteArray() const
{
    ArgList args;
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it) {
        args.appendInt16(static_cast<qint16>(it.key().toInt()));
        args.appendString(it.value());
    }
    return args.toByteArray();
}

QString DirectoryFieldMapping::toString() const
{
    QStringList entries;
    entries.reserve(m_map.size());
    for (auto it = m_map.cbegin(); it != m_map.cend(); ++it) {
        entries.append(it.key().name() + QLatin1Char('=') + it.value());
    }
    return QStringLiteral("DirectoryFieldMapping[") + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
}
