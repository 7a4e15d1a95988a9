#include "storage/storage_cache/impl/user_cache.h"

#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"
#include "qtaux/qtaux_core/text/string_util.h"
#include "storage/storage_cache/impl/user_bundle.h"
#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QDebug>
#include <QtCore/QObject>
#include <QtCore/QTimer>

namespace storage_cache_impl {

UserCache::UserCache(UserDao *userDao)
    : m_userDao(userDao)
{
}

UserCache::~UserCache() = default;

qint64 UserCache::nextUserId()
{
    return m_userDao->nextUserId();
}

void UserCache::insertOrReplaceUser(const User &user)
{
    m_userDao->insertOrReplaceUser(user);
    if (m_bundle)
        m_bundle->insertOrReplace(user);
}

void UserCache::deleteUserByUserId(qint64 userId)
{
    m_userDao->deleteUserByUserId(userId);
    if (m_bundle)
        m_bundle->remove(userId);
}

User UserCache::findUserByUserId(qint64 userId)
{
    if (m_bundle)
        return m_bundle->findByUserId(userId);
    loadLater();
    return m_userDao->findUserByUserId(userId);
}

User UserCache::findUserByUserName(const QString &userName)
{
    // The table's name column compares exactly, as the loaded index does.
    if (m_bundle)
        return m_bundle->findByUserName(userName);
    loadLater();
    return m_userDao->findUserByUserName(userName);
}

UserSet UserCache::selectAllUsers()
{
    return loadedBundle().users();
}

UserSet UserCache::selectUsersByAdminRole(bool isAdmin)
{
    return loadedBundle().users().usersByAdminRole(isAdmin);
}

void UserCache::clear()
{
    m_bundle.reset();
}

QString UserCache::toString() const
{
    return StringUtil::shortClassNameFromFullMethodName(QStringLiteral("storage_cache_impl::UserCache::toString"))
           + QLatin1Char('[') + QString::number(m_bundle ? m_bundle->size() : 0) + QLatin1Char(']');
}

void UserCache::loadLater()
{
    if (m_queuedLoad)
        return;
    m_queuedLoad = std::make_unique<QObject>();
    QTimer::singleShot(0, m_queuedLoad.get(), [this] {
        // Deleted after the slot returns: deleting a timer's context inside
        // its own slot is not allowed.
        m_queuedLoad.release()->deleteLater();
        if (m_bundle)
            return;
        try {
            loadedBundle();
        } catch (const StorageException &exception) {
            // Nothing is installed; the next operation that needs all users
            // loads again.
            qWarning() << "Cannot load the user table:" << exception.what();
        }
    });
}

UserBundle &UserCache::loadedBundle()
{
    if (!m_bundle) {
        // Installed only once the select has returned: a failed load must not
        // leave an empty table that hides every user.
        m_bundle = std::make_unique<UserBundle>(m_userDao->selectAllUsers());
    }
    return *m_bundle;
}

} // namespace storage_cache_impl
