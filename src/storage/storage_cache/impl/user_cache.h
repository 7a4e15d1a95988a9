#pragma once

#include "storage/storage_interface/dao/user_dao.h"

#include <QtCore/QString>

#include <memory>

class QObject;

namespace storage_cache_impl {

class UserBundle;

// The user DAO of the storage cache: the whole user table in memory, read in
// one select on the first operation that needs all users (selectAllUsers,
// selectUsersByAdminRole). Until then a lookup of one user by id or name is
// passed to the inner DAO, so that the first login after a start does not wait
// for the whole table; the answers are the same. The first such lookup queues
// the load for a later turn of the event loop, so that the lookups after it
// (permission checks, sessions) are answered from memory. Once loaded, reads are
// answered from memory; writes go to the inner DAO first and are then applied
// to the loaded copy, if any. A StorageException of the inner DAO passes
// through and leaves memory as it was; a load that throws installs nothing.
//
// Main thread only.
class UserCache : public UserDao
{
public:
    // userDao: the inner DAO; not owned. Loads nothing.
    explicit UserCache(UserDao *userDao);
    ~UserCache() override;

    UserCache(const UserCache &) = delete;
    UserCache &operator=(const UserCache &) = delete;

    qint64 nextUserId() override;
    void insertOrReplaceUser(const User &user) override;
    void deleteUserByUserId(qint64 userId) override;
    User findUserByUserId(qint64 userId) override;
    // Exact, case-sensitive match.
    User findUserByUserName(const QString &userName) override;
    UserSet selectAllUsers() override;
    UserSet selectUsersByAdminRole(bool isAdmin) override;

    // Forgets the loaded table; the next operation loads it again.
    void clear();
    bool isLoaded() const { return m_bundle != nullptr; }

    // "UserCache[<number of users loaded>]".
    QString toString() const;

private:
    UserBundle &loadedBundle();
    // Queues one load of the table for a later turn, unless loaded or queued.
    void loadLater();

    UserDao *m_userDao;
    std::unique_ptr<UserBundle> m_bundle;
    // Context of the queued load: destroying it cancels the load.
    std::unique_ptr<QObject> m_queuedLoad;
};

} // namespace storage_cache_impl
