#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>

class UserSessionSnapshot;

// Snapshots of user sessions kept across restarts: table USER_SESSION_SNAPSHOT.
// Implemented over SQLite in storage_impl and by the storage cache. Every
// operation throws StorageException on a storage failure; lookups that find
// nothing return the null entity or an empty set.
class UserSessionSnapshotDao
{
public:
    virtual ~UserSessionSnapshotDao();

    virtual QList<UserSessionSnapshot> allUserSessionSnapshots() const = 0;
    virtual void insertUserSessionSnapshot(const UserSessionSnapshot &userSessionSnapshot) = 0;
    virtual void deleteUserSessionSnapshotByUserSessionId(const QByteArray &userSessionId) = 0;
    virtual void deleteAllUserSessionSnapshots() = 0;
};
