/*
 * Keeps one full set of memberships plus two hash indexes, one by user id and one by room id, each
 * entry a sorted set of that key's relations. Every change goes through insert or remove, which
 * touch all three places in step so the class invariant holds. Lookups then read a single index
 * entry instead of scanning the full set. removeFromEntry is the shared step that prunes an index
 * entry once its last relation is gone.
 */
#include "persistent_data_entities/room/user_to_room_relation_bundle.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

namespace {

// Removes the relation from the entry of key, dropping an entry left empty.
void removeFromEntry(QHash<qint64, UserToRoomRelationSet> *index, qint64 key, qint64 userId, qint64 roomId)
{
    // Uses find rather than operator[], which would insert an empty set for an absent key and
    // break the rule that no entry is empty.
    const auto it = index->find(key);
    if (it == index->end()) {
        return;
    }
    it->remove(userId, roomId);
    if (it->isEmpty()) {
        index->erase(it);
    }
}

} // namespace

UserToRoomRelationBundle::UserToRoomRelationBundle(const UserToRoomRelationSet &all)
    : m_all(all)
{
    for (const UserToRoomRelation &relation : m_all) {
        // operator[] creates the entry the first time a user or room is seen.
        m_userIdToRelations[relation.userId()].insert(relation);
        m_roomIdToRelations[relation.roomId()].insert(relation);
    }
}

void UserToRoomRelationBundle::insert(const UserToRoomRelation &relation)
{
    m_all.insert(relation);
    m_userIdToRelations[relation.userId()].insert(relation);
    m_roomIdToRelations[relation.roomId()].insert(relation);
}

void UserToRoomRelationBundle::remove(qint64 userId, qint64 roomId)
{
    m_all.remove(userId, roomId);
    removeFromEntry(&m_userIdToRelations, userId, userId, roomId);
    removeFromEntry(&m_roomIdToRelations, roomId, userId, roomId);
}

UserToRoomRelationSet UserToRoomRelationBundle::relationsByUserId(qint64 userId) const
{
    return m_userIdToRelations.value(userId);
}

UserToRoomRelationSet UserToRoomRelationBundle::relationsByRoomId(qint64 roomId) const
{
    return m_roomIdToRelations.value(roomId);
}

UserToRoomRelationSet UserToRoomRelationBundle::relationsByRoomIds(const FlatSet<qint64> &roomIds) const
{
    QList<UserToRoomRelation> relations;
    // Each room's entry is appended in its own order, and the set constructor then sorts the
    // merged list by (user id, room id); for rooms {7, 3} the relations of both rooms end up
    // interleaved by user id. A relation belongs to exactly one room, so no pair repeats across
    // entries.
    for (qint64 roomId : roomIds.values()) {
        const auto it = m_roomIdToRelations.constFind(roomId);
        if (it != m_roomIdToRelations.cend()) {
            relations.append(it->relations());
        }
    }
    return UserToRoomRelationSet(relations);
}

QString UserToRoomRelationBundle::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("UserToRoomRelationBundle::toString")));
    builder.add(QStringLiteral("m_all.size()"), QString::number(m_all.size()));
    return builder.toString();
}
