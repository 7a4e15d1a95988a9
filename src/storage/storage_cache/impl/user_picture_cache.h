#pragma once

#include "storage/storage_interface/dao/user_picture_dao.h"

#include <QtCore/QString>

namespace storage_cache_impl {

// The user picture DAO of the storage cache. Pictures are large and rarely
// read, so it keeps nothing and passes every operation to the inner DAO.
class UserPictureCache : public UserPictureDao
{
public:
    // userPictureDao: the inner DAO; not owned.
    explicit UserPictureCache(UserPictureDao *userPictureDao);
    ~UserPictureCache() override;

    UserPictureCache(const UserPictureCache &) = delete;
    UserPictureCache &operator=(const UserPictureCache &) = delete;

    void insertOrReplaceUserPicture(const UserPicture &userPicture) override;
    void deleteUserPictureByUserId(qint64 userId) override;
    UserPicture findUserPictureByUserId(qint64 userId) override;
    QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64> &usersIds) override;
    qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) override;
    qint64 userPictureCount() override;

    // "UserPictureCache[0]".
    QString toString() const;

private:
    UserPictureDao *m_userPictureDao;
};

} // namespace storage_cache_impl
