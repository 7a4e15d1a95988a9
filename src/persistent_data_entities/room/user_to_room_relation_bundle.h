#pragma once

#include "persistent_data_entities/room/user_to_room_relation_set.h"

#include <QtCore/QHash>
#include <QtCore/QString>

// Every membership, indexed by user and by room, so that the relations of one
// user or of one room are found without a scan.
//
// Invariant: a relation is in m_all exactly when it is in the entry of its
// user and in the entry of its room, and no entry is an empty set.
class UserToRoomRelationBundle
{
public:
    // Keeps the set (shared) and builds both indexes from it.
    explicit UserToRoomRelationBundle(const UserToRoomRelationSet &all = UserToRoomRelationSet());

    // Inserts the relation, or replaces the one with the same pair of ids,
    // everywhere.
    void insert(const UserToRoomRelation &relation);
    // Removes the relation everywhere; an index entry left empty is dropped.
    void remove(qint64 userId, qint64 roomId);

    const UserToRoomRelationSet &all() const { return m_all; }
    // The user's relations, or an empty set.
    UserToRoomRelationSet relationsByUserId(qint64 userId) const;
    // The room's relations, or an empty set.
    UserToRoomRelationSet relationsByRoomId(qint64 roomId) const;
    // The relations of all the given rooms as one set, ordered by
    // (user id, room id); rooms without relations add nothing.
    UserToRoomRelationSet relationsByRoomIds(const FlatSet<qint64> &roomIds) const;

    // "UserToRoomRelationBundle[m_all.size()=<count>]".
    QString toString() const;

private:
    UserToRoomRelationSet m_all;
    QHash<qint64, UserToRoomRelationSet> m_userIdToRelations;
    QHash<qint64, UserToRoomRelationSet> m_roomIdToRelations;
};
