#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QByteArray>

class UserPicture;

// The users' pictures: table USER_PICTURE.
// Implemented over SQLite in storage_impl and by the storage cache. Every
// operation throws StorageException on a storage failure; lookups that find
// nothing return the null entity or an empty set.
class UserPictureDao
{
public:
    virtual ~UserPictureDao();

    virtual void insertOrReplaceUserPicture(const UserPicture &userPicture) = 0;
    virtual void deleteUserPictureByUserId(qint64 userId) = 0;
    virtual UserPicture findUserPictureByUserId(qint64 userId) = 0;
    virtual QByteArray usersPicturesChecksumByUsersIds(const FlatSet<qint64> &usersIds) = 0;
    virtual qint64 userPictureLastModifiedUtcMillisByUserId(qint64 userId) = 0;
    virtual qint64 userPictureCount() = 0;
};
