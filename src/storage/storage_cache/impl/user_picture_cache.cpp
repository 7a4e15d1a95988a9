#include "storage/storage_cache/impl/user_picture_cache.h"

#include "persistent_data_entities/user/user_picture.h"
#include "qtaux/qtaux_core/text/string_util.h"

namespace storage_cache_impl {

UserPictureCache::UserPictureCache(UserPictureDao *userPictureDao)
    : m_userPictureDao(userPictureDao)
{
}

UserPictureCache::~UserPictureCache() = default;

void UserPictureCache::insertOrReplaceUserPicture(const UserPicture &userPicture)
{
    m_userPictureDao->insertOrReplaceUserPicture(userPicture);
}

void UserPictureCache::deleteUserPictureByUserId(qint64 userId)
{
    m_userPictureDao->deleteUserPictureByUserId(userId);
}

UserPicture UserPictureCache::findUserPictureByUserId(qint64 userId)
{
    return m_userPictureDao->findUserPictureByUserId(userId);
}

QByteArray UserPictureCache::usersPicturesChecksumByUsersIds(const FlatSet<qint64> &usersIds)
{
    return m_userPictureDao->usersPicturesChecksumByUsersIds(usersIds);
}

qint64 UserPictureCache::userPictureLastModifiedUtcMillisByUserId(qint64 userId)
{
    return m_userPictureDao->userPictureLastModifiedUtcMillisByUserId(userId);
}

qint64 UserPictureCache::userPictureCount()
{
    return m_userPictureDao->userPictureCount();
}

QString UserPictureCache::toString() const
{
    return StringUtil::shortClassNameFromFullMethodName(
               QStringLiteral("storage_cache_impl::UserPictureCache::toString"))
           + QStringLiteral("[0]");
}

} // namespace storage_cache_impl
