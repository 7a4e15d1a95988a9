#pragma once

#include "engine/user_engine.h"

class Engine;
class EngineEvent;
class Storage;

namespace engine_impl {

// The user accounts over the storage. Rule violations are logged and refused
// without a write or an event; a StorageException passes to the caller, and
// the writes of the failed operation (with those of the engines it called)
// are rolled back.
class UserEngineImpl : public UserEngine
{
    Q_OBJECT

public:
    // storage: not owned, must outlive the engine. engine: the facade, also
    // the Qt parent.
    UserEngineImpl(Storage *storage, Engine *engine);
    ~UserEngineImpl() override;

    qint64 nextUserId() override;
    // Stores the user as given. Refused when the id exists or another user
    // holds the user name.
    void createUser(const User &user) override;
    // Stores the user as given. Refused when the id does not exist or another
    // user holds the user name. A user written with the status
    // DeletionInProgress is deleted about a second later, if its stored
    // status is still DeletionInProgress then.
    void updateUser(const User &user) override;
    void deleteUser(qint64 userId) override;
    UserSet selectAllUsers() override;
    User findUserByUserId(qint64 userId) override;
    User findUserByUserName(const QString &userName) override;
    User findUserByEmailAddress(const QString &emailAddress) override;
    UserSet selectUsersByUserIds(const FlatSet<qint64> &userIds) override;
    UserSet selectUsersByRoomId(qint64 roomId) override;
    FlatSet<qint64> userIdsByRoomId(qint64 roomId) override;
    FlatSet<qint64> usersToNotifyAboutUser(qint64 userId) override;

signals:
    void engineEvent(const EngineEvent &event);

private:
    void doCreateUser(const User &user);
    void doUpdateUser(const User &user);
    void doDeleteUser(qint64 userId);
    // True, after logging, when a user other than user holds its name; the
    // storage's unique name would otherwise let INSERT OR REPLACE delete
    // that other account.
    bool isUserNameTakenByAnotherUser(const User &user);
    void deleteUserSessionSnapshots(qint64 userId);
    void runScheduledDeletion(qint64 userId);

    Storage *m_storage;
    Engine *m_engine;
};

} // namespace engine_impl
