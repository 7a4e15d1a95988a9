#pragma once

#include "persistent_data_entities/user/user_properties.h"
#include "x500_kit/ldap/ldap_attribute.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class Engine;

// Turns one directory entry into the local user of the given name: creates it
// (Active, not administrator, flagged as coming from the directory) or
// updates its password hash and the profile fields that the stored field
// mapping takes from the directory, then brings its picture in line with the
// mapped picture attribute. The status, the administrator flag and the
// directory flag of an existing user are never changed here. Nothing is
// written when nothing differs.
//
// The user name is used as given (callers lower-case it). Main thread only; a
// StorageException of the engine passes to the caller.
class DirectoryServerUserSynchronizerUtil
{
public:
    DirectoryServerUserSynchronizerUtil(Engine *engine, const QString &userName, const QString &passwordHash,
                                        const QList<LdapAttribute> &attributes);

    // False, with a warning and without a write, for a name the user-name
    // rules refuse.
    bool sync();
    void createOrUpdateUser();
    // The stored profile (or an empty one) with the mapped fields taken from
    // the entry; a mapped attribute the entry lacks empties its field.
    UserProperties userProperties() const;
    void syncUserPicture();
    // The entry's first attribute of exactly that name; null when there is none.
    LdapAttribute attribute(const QString &name) const;

    // The naming attribute first, then the mapped attributes by key.
    static QStringList searchAttributes(Engine *engine);

private:
    Engine *m_engine;
    QString m_userName;
    QString m_passwordHash;
    QList<LdapAttribute> m_attributes;
};
