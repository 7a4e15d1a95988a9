#pragma once

#include <QtCore/QString>

class User;
class UserSet;

// The users: table USER.
// Implemented over SQLite in storage_impl and by the storage cache. Every
// operation throws StorageException on a storage failure; lookups that find
// nothing return the null entity or an empty set.
class UserDao
{
public:
    virtual ~UserDao();

    virtual qint64 nextUserId() = 0;
    virtual void insertOrReplaceUser(const User &user) = 0;
    virtual void deleteUserByUserId(qint64 userId) = 0;
    virtual User findUserByUserId(qint64 userId) = 0;
    virtual User findUserByUserName(const QString &userName) = 0;
    virtual UserSet selectAllUsers() = 0;
    virtual UserSet selectUsersByAdminRole(bool isAdmin) = 0;
};
