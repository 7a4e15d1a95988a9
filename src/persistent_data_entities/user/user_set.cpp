/*
 * Keeps UserSet's list ordered by user id through the sorted_record_list helpers, all keyed by
 * userIdOf, and derives filtered sets, redacted copies and ranked search results from that list.
 * Changes go through normalize, insert or remove, which is what lets find locate a user through
 * indexOf. searchUsers is the one place that fills a result list directly, in rank order.
 */
#include "persistent_data_entities/user/user_set.h"

#include "persistent_data_entities/entity_ids/sorted_record_list.h"

#include <algorithm>
#include <utility>

namespace {

// The key by which every sorted_record_list call orders and looks up users.
qint64 userIdOf(const User &user)
{
    return user.userId();
}

// Copies every other field of the user unchanged and puts in the given profile.
User withProperties(const User &user, const UserProperties &properties)
{
    return User(user.userId(), user.userName(), user.passwordHash(), user.status(), user.isAdmin(), properties,
                user.createdUtcMillis(), user.lastModifiedUtcMillis());
}

} // namespace

UserSet::UserSet(const QList<User> &users)
    : m_users(users)
{
    normalize();
}

void UserSet::normalize()
{
    sorted_record_list::normalize(&m_users, userIdOf);
}

void UserSet::insert(const User &user)
{
    sorted_record_list::insertOrReplace(&m_users, user, userIdOf);
}

void UserSet::remove(qint64 userId)
{
    sorted_record_list::remove(&m_users, userId, userIdOf);
}

User UserSet::find(qint64 userId) const
{
    // A negative index means no user has that id, and a default-constructed User is returned.
    const qsizetype index = sorted_record_list::indexOf(m_users, userId, userIdOf);
    return index < 0 ? User() : m_users.at(index);
}

FlatSet<qint64> UserSet::userIds() const
{
    FlatSet<qint64> ids;
    for (const User &user : m_users) {
        ids.insert(user.userId());
    }
    return ids;
}

UserSet UserSet::usersByAdminRole(bool isAdmin) const
{
    UserSet result;
    for (const User &user : m_users) {
        if (user.isAdmin() == isAdmin) {
            // Going through insert keeps the result ordered by id.
            result.insert(user);
        }
    }
    return result;
}

UserSet UserSet::usersByUserIds(const FlatSet<qint64> &userIds) const
{
    QList<User> users;
    for (const User &user : m_users) {
        if (userIds.contains(user.userId())) {
            users.append(user);
        }
    }
    // The gathered list keeps the source's id order, and the constructor normalizes it again.
    return UserSet(users);
}

void UserSet::removePasswordHashes()
{
    for (User &user : m_users) {
        // Null users are skipped rather than rebuilt, so they stay null.
        if (user.isNull()) {
            continue;
        }
        // QString() empties the hash; every other field is carried over as it is.
        user = User(user.userId(), user.userName(), QString(), user.status(), user.isAdmin(), user.properties(),
                    user.createdUtcMillis(), user.lastModifiedUtcMillis());
    }
}

void UserSet::removePersonalDetails(const FlatSet<qint64> &userIdsToSpare)
{
    for (User &user : m_users) {
        if (user.isNull() || userIdsToSpare.contains(user.userId())) {
            continue;
        }
        // Edits a copy of the profile, which withProperties then puts back into the user.
        UserProperties properties = user.properties();
        properties.setTitle(QString());
        properties.setFirstName(QString());
        properties.setMiddleName(QString());
        properties.setLastName(QString());
        properties.setNickname(QString());
        properties.setDateOfBirth(QDate());
        properties.setJobTitle(QString());
        properties.setJobDepartment(QString());
        properties.setJobDescription(QString());
        properties.setPhoneNumbers(QStringList());
        properties.setEmailAddress(QString());
        properties.setSocialProfileUrls(QStringList());
        properties.setPostalAddresses(QStringList());
        user = withProperties(user, properties);
    }
}

UserSet UserSet::searchUsers(const UserSet &users, const QString &query, int maxCount)
{
    UserSet result;
    if (maxCount <= 0) {
        return result;
    }
    const QString trimmedQuery = query.trimmed();
    if (trimmedQuery.isEmpty()) {
        return result;
    }

    QList<std::pair<qsizetype, User>> matches;
    for (const User &user : users.m_users) {
        // The rank is the index at which the query first appears in the user name. The display
        // name is searched only when the user name lacks the query, so a user who matches in both
        // is ranked by the user name. For example, the query "an" in the user name "Dana" gives
        // rank 1.
        qsizetype position = user.userName().indexOf(trimmedQuery, 0, Qt::CaseInsensitive);
        if (position < 0) {
            position = user.displayName().indexOf(trimmedQuery, 0, Qt::CaseInsensitive);
        }
        if (position >= 0) {
            matches.append({position, user});
        }
    }
    // Stable, so that users of equal rank stay in id order.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });

    // Keeps the best ranks only: with 5 matches and a maxCount of 3, the matches ranked 0 to 2 are
    // kept.
    const qsizetype count = std::min<qsizetype>(matches.size(), maxCount);
    result.m_users.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        // Appended directly instead of through insert, which keeps id order and would undo the
        // ranking.
        result.m_users.append(matches.at(i).second);
    }
    return result;
}

QString UserSet::toString() const
{
    QString text = QStringLiteral("UserSet[");
    for (qsizetype i = 0; i < m_users.size(); ++i) {
        if (i > 0) {
            text += QLatin1String(", ");
        }
        text += QString::number(m_users.at(i).userId());
    }
    text += QLatin1Char(']');
    return text;
}
