#pragma once

#include "persistent_data_entities/user/user_set.h"

#include <QtCore/QHash>
#include <QtCore/QString>

namespace storage_cache_impl {

// The whole user table in memory: the users by id and an index from user name
// (exact, case-sensitive) to user id.
//
// Invariant: the name index holds exactly one entry per user of the set,
// under that user's current name.
class UserBundle
{
public:
    UserBundle() = default;
    // The users of a whole-table select: the same as inserting them one by
    // one in order, built in one pass.
    explicit UserBundle(const UserSet &users);

    // Inserts the user or replaces the user with the same id; a rename drops
    // the old name from the index. Like the table's REPLACE resolution, it
    // also drops another user that holds the same name.
    void insertOrReplace(const User &user);
    // Removes the user and its name entry; nothing when absent.
    void remove(qint64 userId);

    // The user, or the null user.
    User findByUserId(qint64 userId) const;
    // The user with exactly that name, or the null user.
    User findByUserName(const QString &userName) const;

    const UserSet &users() const { return m_users; }
    qsizetype size() const { return m_users.size(); }

private:
    UserSet m_users;
    QHash<QString, qint64> m_userNameToUserId;
};

} // namespace storage_cache_impl
