/*
 * Keeps memberships in a QList sorted by the (user id, room id) pair. Ordering, duplicate removal,
 * insertion, removal and lookup are all delegated to the sorted_record_list helpers, with keyOf
 * supplying the key. The derived views (user ids, room ids, and the room-to-members map) are each
 * built in one pass over the list.
 */
#include "persistent_data_entities/room/user_to_room_relation_set.h"

#include "persistent_data_entities/entity_ids/sorted_record_list.h"

#include <utility>

namespace {

using RelationKey = std::pair<qint64, qint64>;

// std::pair compares the user id first and the room id second, which gives the set its order; for
// example (1,9) sorts before (2,3).
RelationKey keyOf(const UserToRoomRelation &relation)
{
    return {relation.userId(), relation.roomId()};
}

} // namespace

UserToRoomRelationSet::UserToRoomRelationSet(const QList<UserToRoomRelation> &relations)
    : m_relations(relations)
{
    // A caller's list may be unsorted or hold duplicate pairs; normalizing here establishes the
    // order the set promises before any other call.
    normalize();
}

void UserToRoomRelationSet::normalize()
{
    sorted_record_list::normalize(&m_relations, keyOf);
}

void UserToRoomRelationSet::insert(const UserToRoomRelation &relation)
{
    sorted_record_list::insertOrReplace(&m_relations, relation, keyOf);
}

void UserToRoomRelationSet::remove(qint64 userId, qint64 roomId)
{
    sorted_record_list::remove(&m_relations, RelationKey(userId, roomId), keyOf);
}

UserToRoomRelation UserToRoomRelationSet::find(qint64 userId, qint64 roomId) const
{
    const qsizetype index = sorted_record_list::indexOf(m_relations, RelationKey(userId, roomId), keyOf);
    // A negative index means not found and gives the null relation.
    return index < 0 ? UserToRoomRelation() : m_relations.at(index);
}

FlatSet<qint64> UserToRoomRelationSet::userIds() const
{
    FlatSet<qint64> ids;
    for (const UserToRoomRelation &relation : m_relations) {
        ids.insert(relation.userId());
    }
    return ids;
}

FlatSet<qint64> UserToRoomRelationSet::roomIds() const
{
    QList<qint64> ids;
    ids.reserve(m_relations.size());
    for (const UserToRoomRelation &relation : m_relations) {
        ids.append(relation.roomId());
    }
    return FlatSet<qint64>(std::move(ids));
}

QMap<qint64, FlatSet<qint64>> UserToRoomRelationSet::roomIdToUserIds() const
{
    QMap<qint64, FlatSet<qint64>> map;
    for (const UserToRoomRelation &relation : m_relations) {
        // QMap keeps rooms in ascending id order; operator[] creates a room's FlatSet when its
        // first member is seen.
        map[relation.roomId()].insert(relation.userId());
    }
    return map;
}

QString UserToRoomRelationSet::toString() const
{
    QString text = QStringLiteral("UserToRoomRelationSet[");
    for (qsizetype i = 0; i < m_relations.size(); ++i) {
        const UserToRoomRelation &relation = m_relations.at(i);
        if (i > 0) {
            text += QLatin1String(", ");
        }
        text += QString::number(relation.userId()) + QLatin1Char(':') + QString::number(relation.roomId())
                + QLatin1Char(':') + relation.properties().toString();
    }
    text += QLatin1Char(']');
    return text;
}
