#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QtGlobal>

class UserToRoomRelation;
class UserToRoomRelationSet;

// Room memberships: table USER_TO_ROOM_RELATION.
// Implemented over SQLite in storage_impl and by the storage cache. Every
// operation throws StorageException on a storage failure; lookups that find
// nothing return the null entity or an empty set.
class UserToRoomRelationDao
{
public:
    virtual ~UserToRoomRelationDao();

    virtual void insertOrReplaceUserToRoomRelation(const UserToRoomRelation &relation) = 0;
    virtual void deleteUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) = 0;
    virtual UserToRoomRelationSet selectUserToRoomRelationsByUserId(qint64 userId) = 0;
    virtual UserToRoomRelationSet selectUserToRoomRelationsByRoomId(qint64 roomId) = 0;
    virtual UserToRoomRelationSet selectUserToRoomRelationsByRoomIds(const FlatSet<qint64> &roomIds) = 0;
    virtual UserToRoomRelationSet selectAllUserToRoomRelations() = 0;
    virtual UserToRoomRelation findUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) = 0;
    virtual FlatSet<qint64> userIdsByMutualRooms(qint64 userId) = 0;
};
