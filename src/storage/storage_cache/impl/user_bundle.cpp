#include "storage/storage_cache/impl/user_bundle.h"

namespace storage_cache_impl {

UserBundle::UserBundle(const UserSet &users)
    : m_users(users)
{
    m_userNameToUserId.reserve(users.size());
    QList<qint64> nameHoldersReplaced;
    for (const User &user : users) {
        const auto it = m_userNameToUserId.find(user.userName());
        if (it == m_userNameToUserId.end()) {
            m_userNameToUserId.insert(user.userName(), user.userId());
        } else {
            // Not in a table with unique names; a later user takes the name
            // as an insert would.
            nameHoldersReplaced.append(it.value());
            it.value() = user.userId();
        }
    }
    for (const qint64 userId : nameHoldersReplaced)
        m_users.remove(userId);
}

void UserBundle::insertOrReplace(const User &user)
{
    const User oldUser = m_users.find(user.userId());
    if (!oldUser.isNull()) {
        const auto it = m_userNameToUserId.constFind(oldUser.userName());
        if (it != m_userNameToUserId.cend() && it.value() == oldUser.userId())
            m_userNameToUserId.erase(it);
    }
    // The table's REPLACE resolution deletes another user that holds the name.
    const qint64 nameHolderId = m_userNameToUserId.value(user.userName(), -1);
    if (nameHolderId != -1 && nameHolderId != user.userId())
        m_users.remove(nameHolderId);
    m_users.insert(user);
    m_userNameToUserId.insert(user.userName(), user.userId());
}

void UserBundle::remove(qint64 userId)
{
    const User user = m_users.find(userId);
    if (user.isNull())
        return;
    m_users.remove(userId);
    const auto it = m_userNameToUserId.constFind(user.userName());
    if (it != m_userNameToUserId.cend() && it.value() == userId)
        m_userNameToUserId.erase(it);
}

User UserBundle::findByUserId(qint64 userId) const
{
    return m_users.find(userId);
}

User UserBundle::findByUserName(const QString &userName) const
{
    const auto it = m_userNameToUserId.constFind(userName);
    return it == m_userNameToUserId.cend() ? User() : m_users.find(it.value());
}

} // namespace storage_cache_impl
