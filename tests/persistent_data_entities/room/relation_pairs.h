#pragma once

#include "persistent_data_entities/room/user_to_room_relation_set.h"

#include <QtCore/QList>

#include <utility>

// The (user id, room id) pairs of a relation set, in its order.
using RelationPairs = QList<std::pair<qint64, qint64>>;

inline RelationPairs relationPairsOf(const UserToRoomRelationSet &set)
{
    RelationPairs pairs;
    for (const UserToRoomRelation &r : set) {
        pairs.append({r.userId(), r.roomId()});
    }
    return pairs;
}
