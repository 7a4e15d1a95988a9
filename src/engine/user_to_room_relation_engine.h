#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QObject>

class UserToRoomRelation;
class UserToRoomRelationSet;

// Room memberships: creation, change and deletion one by one or in bulk for a
// user or a room, and the membership lookups. Reached through
// Engine::userToRoomRelationEngine; its changes reach listeners through
// Engine::engineEvent. Main thread only.
class UserToRoomRelationEngine : public QObject
{
public:
    explicit UserToRoomRelationEngine(QObject *parent);
    ~UserToRoomRelationEngine() override;

    // UserToRoomRelationCreatedEngineEvent; refused when the membership exists.
    virtual void createUserToRoomRelation(const UserToRoomRelation &userToRoomRelation) = 0;
    // What a new user gets: a plain membership of every room that adds new
    // users (RoomProperties::autoAddNewUsersToThisRoom) and that the user is
    // not a member of yet, each announced. Returns the ids of the rooms
    // joined; none for an unknown user.
    virtual FlatSet<qint64> createAutoAddUserToRoomRelations(qint64 userId) = 0;
    // UserToRoomRelationUpdatedEngineEvent; refused when it does not exist.
    virtual void updateUserToRoomRelation(const UserToRoomRelation &userToRoomRelation) = 0;
    // One UserToRoomRelationDeletedEngineEvent per deleted membership.
    virtual void deleteUserToRoomRelationsByUserId(qint64 userId) = 0;
    // One UserToRoomRelationDeletedEngineEvent per deleted membership.
    virtual void deleteUserToRoomRelationsByRoomId(qint64 roomId) = 0;
    // UserToRoomRelationDeletedEngineEvent; refused when it does not exist.
    virtual void deleteUserToRoomRelation(qint64 userId, qint64 roomId) = 0;
    virtual FlatSet<qint64> roomIdsByUserId(qint64 userId) = 0;
    virtual FlatSet<qint64> userIdsByRoomId(qint64 roomId) = 0;
    // Everyone who shares a room with the user, the user included when it
    // has any membership.
    virtual FlatSet<qint64> userIdsByMutualRooms(qint64 userId) = 0;
    // The null membership when absent.
    virtual UserToRoomRelation findUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) = 0;
    virtual UserToRoomRelationSet selectUserToRoomRelationsByRoomIds(const FlatSet<qint64> &roomIds) = 0;
    virtual UserToRoomRelationSet selectUserToRoomRelationsByUserId(qint64 userId) = 0;
    virtual UserToRoomRelationSet selectUserToRoomRelationsByRoomId(qint64 roomId) = 0;
    virtual FlatSet<qint64> moderatorUserIdsByRoomId(qint64 roomId) = 0;
    virtual UserToRoomRelationSet selectAllUserToRoomRelations() = 0;
};
