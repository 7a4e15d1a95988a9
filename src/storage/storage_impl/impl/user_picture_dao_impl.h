#pragma once

#include "storage/storage_interface/dao/user_picture_dao.h"

namespace storage_impl {

class DaoImplNeeds;

// UserPictureDao over the table USER_PICTURE: at most one picture per user,
// whose USER_ID must name a USER row.
class UserPictureDaoImpl : public UserPictureDao
{
public:
    // Creates the table when missing. Throws StorageException.
    explicit UserPictureDaoImpl(DaoImplNeeds *daoImplNeeds);
    ~UserPictureDaoImpl() override;

    UserPictureDaoImpl(const UserPictureDaoImpl &) = delete;
    UserPictureDaoImpl &operator=(const UserPictureDaoImpl &) = delete;

    void insertOrReplaceUserPicture(const UserPicture &userPicture) override;
    void deleteUserPictureByUserId(qint64 userId) override;
    UserPicture findUserPictureByUserId(qint64 userId) override;
    // SHA-1 over (user id, last-modified time), each 8 bytes little-endian,
    // of every listed user that has a picture, in ascending user id. Users
    // without a picture add nothing; the image bytes do not enter. No
    // matching picture gives the digest of no bytes.
    QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64> &usersIds) override;
    // -1 when the user has no picture.
    qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) override;
    qint64 userPictureCount() override;

private:
    DaoImplNeeds *m_daoImplNeeds;
};

} // namespace storage_impl
