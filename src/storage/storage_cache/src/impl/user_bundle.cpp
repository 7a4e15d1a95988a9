/*
 * Holds users by id together with an index from user name to id, and keeps the two in step under a
 * unique-name rule.
 */
#include "storage/storage_cache/src/impl/user_bundle.h"

namespace storage_cache_impl {

void UserBundle::insertOrReplace(const User &user)
{
    const User oldUser = m_users.find(user.userId());
    // The old name is erased only while it still maps to this user, so a name that has since
    // passed to someone else keeps its entry.
    if (!oldUser.isNull()) {
        const auto it = m_userNameToUserId.constFind(oldUser.userName());
        if (it != m_userNameToUserId.cend() && it.value() == oldUser.userId())
            m_userNameToUserId.erase(it);
    }
    // The table's REPLACE resolution deletes another user that holds the name.
    const qint64 nameHolderId = m_userNameToUserId.value(user.userName(), -1);
    // For example, renaming user 7 to a name held by user 9 removes user 9 here. The name entry is
    // then overwritten to 7 at the insert below.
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
    // A name entry that now points at another user is left alone.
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
    // An unknown name gives a null User without touching m_users.
    return it == m_userNameToUserId.cend() ? User() : m_users.find(it.value());
}

} // namespace storage_cache_impl
