#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class User;
class UserSet;

// The user accounts: creation, change and deletion (with everything that
// belongs to a user), the lookups of the request handlers, and the users who
// must hear of a change to a user. Reached through Engine::userEngine; its
// changes reach listeners through Engine::engineEvent. Main thread only.
class UserEngine : public QObject
{
public:
    explicit UserEngine(QObject *parent);
    ~UserEngine() override;

    // The next id of the user id counter.
    virtual qint64 nextUserId() = 0;
    // Stores a new user; UserCreatedEngineEvent.
    virtual void createUser(const User &user) = 0;
    // Replaces a stored user; UserUpdatedEngineEvent. Putting a user into
    // DeletionInProgress schedules the user's deletion.
    virtual void updateUser(const User &user) = 0;
    // Deletes the user with its attachments, text messages, private rooms,
    // memberships and picture; UserDeletedEngineEvent.
    virtual void deleteUser(qint64 userId) = 0;
    // Every user, ascending by id.
    virtual UserSet selectAllUsers() = 0;
    // The null user when absent.
    virtual User findUserByUserId(qint64 userId) = 0;
    // Exact, case-sensitive match; the null user when absent.
    virtual User findUserByUserName(const QString &userName) = 0;
    // The first user by id whose first e-mail address equals the given one
    // without regard to case; the null user when none.
    virtual User findUserByEmailAddress(const QString &emailAddress) = 0;
    // Ids without a user are skipped.
    virtual UserSet selectUsersByUserIds(const FlatSet<qint64> &userIds) = 0;
    virtual UserSet selectUsersByRoomId(qint64 roomId) = 0;
    // The members of the room, ascending.
    virtual FlatSet<qint64> userIdsByRoomId(qint64 roomId) = 0;
    // The administrators and everyone who shares a room with the user.
    virtual FlatSet<qint64> usersToNotifyAboutUser(qint64 userId) = 0;
};
