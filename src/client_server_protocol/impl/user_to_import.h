#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/user/user_properties.h"
#include "persistent_data_entities/user/user_status.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// One user of an import request: the account to create and the rooms to put
// it in. The password is plain text; the import keeps only its hash.
// m_moderatedRoomIds names public rooms the user joins as a moderator; the
// import takes them out of m_roomIds before adding the plain memberships.
class UserToImport
{
public:
    // The null record: empty texts, Active, not an administrator, default
    // properties, no rooms.
    UserToImport() = default;
    // Not null; nothing is checked.
    UserToImport(const QString &userName, const QString &password, UserStatus status, bool isAdmin,
                 const UserProperties &properties, const FlatSet<qint64> &roomIds,
                 const FlatSet<qint64> &moderatedRoomIds);

    bool isNull() const { return m_isNull; }
    const QString &userName() const { return m_userName; }
    const QString &password() const { return m_password; }
    UserStatus status() const { return m_status; }
    bool isAdmin() const { return m_isAdmin; }
    const UserProperties &properties() const { return m_properties; }
    const FlatSet<qint64> &roomIds() const { return m_roomIds; }
    const FlatSet<qint64> &moderatedRoomIds() const { return m_moderatedRoomIds; }

private:
    bool m_isNull = true;
    QString m_userName;
    QString m_password;
    UserStatus m_status = UserStatus::Active;
    bool m_isAdmin = false;
    UserProperties m_properties;
    FlatSet<qint64> m_roomIds;
    FlatSet<qint64> m_moderatedRoomIds;
};
