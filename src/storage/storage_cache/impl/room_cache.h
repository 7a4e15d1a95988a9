#pragma once

#include "storage/storage_interface/dao/room_dao.h"

#include <QtCore/QString>

#include <memory>

class RoomSet;

namespace storage_cache_impl {

// The room DAO of the storage cache: the whole room table in memory, read in
// one select on the first operation that needs it. Reads are then answered
// from memory; writes go to the inner DAO first and are then applied to the
// loaded copy. A StorageException of the inner DAO passes through and leaves
// memory as it was; a load that throws installs nothing.
//
// Main thread only.
class RoomCache : public RoomDao
{
public:
    // roomDao: the inner DAO; not owned. Loads nothing.
    explicit RoomCache(RoomDao *roomDao);
    ~RoomCache() override;

    RoomCache(const RoomCache &) = delete;
    RoomCache &operator=(const RoomCache &) = delete;

    qint64 nextRoomId() override;
    void insertOrReplaceRoom(const Room &room) override;
    Room findRoomByRoomId(qint64 roomId) override;
    RoomSet selectAllRooms() override;
    void deleteRoomByRoomId(qint64 roomId) override;

    // Forgets the loaded table; the next operation loads it again.
    void clear();
    bool isLoaded() const { return m_roomSetPtr != nullptr; }

    // "RoomCache[m_roomSetPtr->size()=<n>]", or "RoomCache[]" when nothing is
    // loaded.
    QString toString() const;

private:
    RoomSet &loadedRoomSet();

    RoomDao *m_roomDao;
    std::unique_ptr<RoomSet> m_roomSetPtr;
};

} // namespace storage_cache_impl
