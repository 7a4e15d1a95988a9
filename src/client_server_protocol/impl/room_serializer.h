#pragma once

#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"

#include <QtCore/QByteArray>

namespace client_server_protocol_impl {

// The byte form of a Room inside a message's ByteArray argument: empty for
// the null room, else an ArgList of Int64 id, Int8 type, String name,
// ByteArray properties, Int64 created and Int64 last-modified time. A set is
// an ArgList with one ByteArray per room in ascending id order.
//
// Stateless; any thread.
class RoomSerializer
{
public:
    RoomSerializer() = delete;

    // Empty bytes give the null room and true. Bytes that are no ArgList, or
    // whose first six elements are missing or of another type, log the
    // reader's error at critical level and give false, *room unchanged. An
    // unknown type reads as Private (with its own log).
    static bool fromByteArray(const QByteArray &bytes, Room *room);
    // True with the set sorted by id, a repeated id kept once. False, *rooms
    // unchanged, when the bytes are no ArgList, an element is no ByteArray or
    // a room does not decode.
    static bool fromByteArray(const QByteArray &bytes, RoomSet *rooms);

    static QByteArray toByteArray(const Room &room);
    static QByteArray toByteArray(const RoomSet &rooms);
};

} // namespace client_server_protocol_impl
