#pragma once

#include "persistent_data_entities/entity_ids/flat_set.h"

#include <QtCore/QtGlobal>

namespace storage_cache_impl {

// What the text message caches need to know of rooms: who belongs to a room,
// and which rooms there are. The storage cache answers both from its room and
// membership caches, so the text message caches never call back up through
// the whole Storage. Both calls may throw StorageException.
//
// Main thread only.
class RoomMembershipReader
{
public:
    virtual ~RoomMembershipReader() = default;

    // The ids of the room's members; empty for an unknown room.
    virtual FlatSet<qint64> memberIdsByRoomId(qint64 roomId) = 0;
    // The ids of every room.
    virtual FlatSet<qint64> allRoomIds() = 0;
};

} // namespace storage_cache_impl
