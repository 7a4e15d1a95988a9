#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/user/user.h"

#include <QtCore/QList>
#include <QtCore/QString>

// Users in ascending order of their id, one per id. The list is implicitly
// shared and copied on the first change. The one exception to the order is
// the result of searchUsers, which is in rank order and only read afterwards.
class UserSet
{
public:
    UserSet() = default;
    // Takes the list and sorts it by id; of several users with one id the
    // first in the list is kept.
    explicit UserSet(const QList<User> &users);

    void normalize();
    // Inserts the user, or replaces the user with the same id.
    void insert(const User &user);
    // Removes the user with that id, if any.
    void remove(qint64 userId);
    // A copy of the user with that id, or the null user.
    User find(qint64 userId) const;

    FlatSet<qint64> userIds() const;
    UserSet usersByAdminRole(bool isAdmin) const;
    UserSet usersByUserIds(const FlatSet<qint64> &userIds) const;

    // Empties every user's password hash.
    void removePasswordHashes();
    // Strips the personal details from the profile of every user whose id is
    // not in userIdsToSpare: names, job data, date of birth and contact lists
    // go (the e-mail list becomes one empty address); the personal
    // permissions, the two profile flags and everything outside the profile
    // are kept.
    void removePersonalDetails(const FlatSet<qint64> &userIdsToSpare);

    // At most maxCount users whose user name, or else display name, contains
    // the trimmed query without regard to case, ranked by where the match
    // starts (users that rank equal stay in id order). Empty for an empty
    // query or a maxCount of 0 or less.
    static UserSet searchUsers(const UserSet &users, const QString &query, int maxCount);

    const QList<User> &users() const { return m_users; }
    qsizetype size() const { return m_users.size(); }
    bool isEmpty() const { return m_users.isEmpty(); }
    QList<User>::const_iterator begin() const { return m_users.cbegin(); }
    QList<User>::const_iterator end() const { return m_users.cend(); }

    // "UserSet[3, 10]": the ids only.
    QString toString() const;

private:
    QList<User> m_users;
};
