#pragma once

#include <QtCore/QtGlobal>

class Room;
class RoomSet;

// The rooms: table ROOM.
// Implemented over SQLite in storage_impl and by the storage cache. Every
// operation throws StorageException on a storage failure; lookups that find
// nothing return the null entity or an empty set.
class RoomDao
{
public:
    virtual ~RoomDao();

    virtual qint64 nextRoomId() = 0;
    virtual void insertOrReplaceRoom(const Room &room) = 0;
    virtual Room findRoomByRoomId(qint64 roomId) = 0;
    virtual RoomSet selectAllRooms() = 0;
    virtual void deleteRoomByRoomId(qint64 roomId) = 0;
};
