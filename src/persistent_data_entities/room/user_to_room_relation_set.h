#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

// Memberships in ascending order of (user id, room id), one per pair.
class UserToRoomRelationSet
{
public:
    UserToRoomRelationSet() = default;
    // Takes the list and sorts it by (user id, room id); of several relations
    // with one pair of ids the first in the list is kept.
    explicit UserToRoomRelationSet(const QList<UserToRoomRelation> &relations);

    void normalize();
    // Inserts the relation, or replaces the one with the same pair of ids.
    void insert(const UserToRoomRelation &relation);
    // Removes that relation, if any.
    void remove(qint64 userId, qint64 roomId);
    // A copy of that relation, or the null relation.
    UserToRoomRelation find(qint64 userId, qint64 roomId) const;

    FlatSet<qint64> userIds() const;
    FlatSet<qint64> roomIds() const;
    // The members of each room that has relations.
    QMap<qint64, FlatSet<qint64>> roomIdToUserIds() const;

    const QList<UserToRoomRelation> &relations() const { return m_relations; }
    qsizetype size() const { return m_relations.size(); }
    bool isEmpty() const { return m_relations.isEmpty(); }
    QList<UserToRoomRelation>::const_iterator begin() const { return m_relations.cbegin(); }
    QList<UserToRoomRelation>::const_iterator end() const { return m_relations.cend(); }

    // "UserToRoomRelationSet[<userId>:<roomId>:<properties>, ...]".
    QString toString() const;

private:
    QList<UserToRoomRelation> m_relations;
};
