#pragma once

#include "persistent_data_entities/entity_ids/entity_id_to_last_modified_map.h"
#include "persistent_data_entities/entity_ids/entity_page_list.h"
#include "storage/storage_cache/impl/lru_cache.h"
#include "storage/storage_cache/impl/storage_cache_util.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QtGlobal>

namespace storage_cache_impl {

// Per room and page size, the summary checksum of the room's entities (text
// messages or attachments, as Traits says; see TextMessageCacheTraits): the
// SHA-1 over the page checksums of the room's id-to-last-modified map cut
// into pages, the same value the SQLite DAO computes. The map is read through
// the owner, so from its id-to-last-modified cache rather than from SQLite.
//
// A single write drops the checksums of its room (of both rooms when an
// entity moves); the owner clears the cache before each bulk delete. The page
// size comes from the client, so each room keeps only its
// MaxPageSizesPerRoom most recently used page sizes.
//
// A computation that throws StorageException stores nothing. Main thread only.
template<typename Traits>
class SummaryChecksumCache
{
public:
    using Entity = typename Traits::Entity;
    using Dao = typename Traits::Dao;

    static constexpr qsizetype MaxPageSizesPerRoom = 8;

    // owner: the owning cache seen as its DAO; not owned.
    explicit SummaryChecksumCache(Dao *owner)
        : m_owner(owner)
    {
    }

    QByteArray summaryChecksum(qint64 roomId, int entitiesPerPage)
    {
        const qint64 pageSize = entitiesPerPage;
        auto roomIt = m_hash.find(roomId);
        if (roomIt != m_hash.end()) {
            if (const QByteArray *checksum = roomIt->find(pageSize))
                return *checksum;
        }
        const EntityIdToLastModifiedMap map = Traits::idToLastModifiedMap(m_owner, roomId);
        const QByteArray checksum = EntityPageList::fromEntityIdToLastModifiedMap(map, entitiesPerPage).checksum();
        // The owner's read may have changed the hash: look the room up again.
        roomIt = m_hash.find(roomId);
        if (roomIt == m_hash.end())
            roomIt = m_hash.insert(roomId, PageSizeToChecksumLru(MaxPageSizesPerRoom));
        roomIt->insert(pageSize, checksum);
        return checksum;
    }

    void onEntityInserted(const Entity &entity) { m_hash.remove(entity.roomId()); }
    void onEntityDeleted(const Entity &entity) { m_hash.remove(entity.roomId()); }
    void onEntityUpdated(const Entity &entity, const Entity &oldEntity)
    {
        m_hash.remove(entity.roomId());
        m_hash.remove(oldEntity.roomId());
    }

    // Forgets every page size of one room.
    void dropRoom(qint64 roomId) { m_hash.remove(roomId); }

    void clear() { m_hash.clear(); }

    // The number of rooms held.
    qsizetype size() const { return m_hash.size(); }
    // The number of page sizes held for the room.
    qsizetype pageSizeCount(qint64 roomId) const
    {
        const auto it = m_hash.constFind(roomId);
        return it == m_hash.cend() ? 0 : it->size();
    }

    // The nested form of StorageCacheUtil.
    QByteArray toByteArray() const
    {
        StorageCacheUtil::RoomIdToChecksumsHash nested;
        for (auto roomIt = m_hash.cbegin(); roomIt != m_hash.cend(); ++roomIt) {
            StorageCacheUtil::PageSizeToChecksumHash &flat = nested[roomIt.key()];
            roomIt->forEach([&flat](qint64 pageSize, const QByteArray &checksum) { flat.insert(pageSize, checksum); });
        }
        return StorageCacheUtil::toByteArray(nested);
    }

    // Replaces the content with the nested form read from bytes; false (and
    // the content unchanged) when StorageCacheUtil refuses the bytes.
    [[nodiscard]] bool fromByteArray(const QByteArray &bytes)
    {
        StorageCacheUtil::RoomIdToChecksumsHash nested;
        if (!StorageCacheUtil::fromByteArray(bytes, &nested))
            return false;
        QHash<qint64, PageSizeToChecksumLru> hash;
        for (auto roomIt = nested.cbegin(); roomIt != nested.cend(); ++roomIt) {
            PageSizeToChecksumLru lru(MaxPageSizesPerRoom);
            for (auto it = roomIt->cbegin(); it != roomIt->cend(); ++it)
                lru.insert(it.key(), it.value());
            hash.insert(roomIt.key(), lru);
        }
        m_hash = hash;
        return true;
    }

private:
    using PageSizeToChecksumLru = LruCache<qint64, QByteArray>;

    Dao *m_owner;
    QHash<qint64, PageSizeToChecksumLru> m_hash;
};

} // namespace storage_cache_impl
