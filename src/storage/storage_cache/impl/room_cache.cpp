/*
 * Keeps the whole room table in memory after its first select and answers finds and full selects
 * from that copy. Inserts and deletes go to the inner DAO first and are then applied to the copy,
 * so a throwing write leaves memory untouched. Because loadedRoomSet loads on demand, a write to
 * an unloaded cache selects the table after the write, and the copy already holds the change
 * before it is applied again.
 */
#include "storage/storage_cache/impl/room_cache.h"

#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

namespace storage_cache_impl {

RoomCache::RoomCache(RoomDao *roomDao)
    : m_roomDao(roomDao)
{
}

RoomCache::~RoomCache() = default;

qint64 RoomCache::nextRoomId()
{
    return m_roomDao->nextRoomId();
}

void RoomCache::insertOrReplaceRoom(const Room &room)
{
    m_roomDao->insertOrReplaceRoom(room);
    loadedRoomSet().insert(room);
}

Room RoomCache::findRoomByRoomId(qint64 roomId)
{
    return loadedRoomSet().find(roomId);
}

RoomSet RoomCache::selectAllRooms()
{
    return loadedRoomSet();
}

void RoomCache::deleteRoomByRoomId(qint64 roomId)
{
    m_roomDao->deleteRoomByRoomId(roomId);
    loadedRoomSet().remove(roomId);
}

void RoomCache::clear()
{
    m_roomSetPtr.reset();
}

QString RoomCache::toString() const
{
    DebugStringBuilder builder(
        StringUtil::shortClassNameFromFullMethodName(QStringLiteral("storage_cache_impl::RoomCache::toString")));
    if (m_roomSetPtr)
        builder.add(QStringLiteral("m_roomSetPtr->size()"), QString::number(m_roomSetPtr->size()));
    return builder.toString();
}

RoomSet &RoomCache::loadedRoomSet()
{
    // A select that throws leaves the pointer null, so the next call tries the load again.
    if (!m_roomSetPtr)
        m_roomSetPtr = std::make_unique<RoomSet>(m_roomDao->selectAllRooms());
    return *m_roomSetPtr;
}

} // namespace storage_cache_impl
