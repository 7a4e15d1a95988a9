#pragma once

#include "persistent_data_entities/entity_ids/entity_id_range.h"
#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"

#include <QtCore/QHash>
#include <QtCore/QtGlobal>

namespace storage_cache_impl {

// Per room, the complete id-to-last-modified map of the room's entities
// (text messages or attachments, as Traits says; see TextMessageCacheTraits).
// A room is loaded from the inner DAO on its first request and then follows
// the owner's single writes through the hooks; a room that is not loaded is
// left alone by them. The owner clears the cache before each bulk delete.
//
// A load that throws StorageException stores nothing. Reads return copies
// that share data with the cached map. Main thread only.
template<typename Traits>
class EntityIdToLastModifiedCache
{
public:
    using Entity = typename Traits::Entity;
    using Dao = typename Traits::Dao;

    // dao: the inner DAO; not owned.
    explicit EntityIdToLastModifiedCache(Dao *dao)
        : m_dao(dao)
    {
    }

    // The room's complete map, loaded when the room is not held.
    EntityIdToLastModifiedMap entityIdToLastModifiedMap(qint64 roomId)
    {
        const auto it = m_hash.constFind(roomId);
        if (it != m_hash.cend())
            return *it;
        const EntityIdToLastModifiedMap map = Traits::idToLastModifiedMap(m_dao, roomId);
        m_hash.insert(roomId, map);
        return map;
    }

    // The entries of the room's complete map whose id lies in the range, both
    // ends inclusive; the range is cut from memory, never asked of the DAO.
    EntityIdToLastModifiedMap entityIdToLastModifiedMap(qint64 roomId, const EntityIdRange &range)
    {
        return entityIdToLastModifiedMap(roomId).subMap(range);
    }

    void onEntityInserted(const Entity &entity)
    {
        const auto it = m_hash.find(entity.roomId());
        if (it != m_hash.end())
            it->insert(Traits::entityId(entity), entity.lastModifiedUtcMillis());
    }

    // Follows a move between rooms in both rooms.
    void onEntityUpdated(const Entity &entity, const Entity &oldEntity)
    {
        const auto oldIt = m_hash.find(oldEntity.roomId());
        if (oldIt != m_hash.end())
            oldIt->remove(Traits::entityId(oldEntity));
        onEntityInserted(entity);
    }

    void onEntityDeleted(const Entity &entity)
    {
        const auto it = m_hash.find(entity.roomId());
        if (it != m_hash.end())
            it->remove(Traits::entityId(entity));
    }

    // Forgets one room; it is loaded again on its next request.
    void dropRoom(qint64 roomId) { m_hash.remove(roomId); }

    void clear() { m_hash.clear(); }

    // The number of rooms held.
    qsizetype size() const { return m_hash.size(); }
    bool isRoomLoaded(qint64 roomId) const { return m_hash.contains(roomId); }

private:
    Dao *m_dao;
    QHash<qint64, EntityIdToLastModifiedMap> m_hash;
};

} // namespace storage_cache_impl
