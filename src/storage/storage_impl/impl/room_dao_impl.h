#pragma once

#include "storage/storage_interface/dao/room_dao.h"

class SQLiteStatement;

namespace storage_impl {

class DaoImplNeeds;

// RoomDao over the table ROOM. A room that still has memberships, messages
// or attachments cannot be deleted (foreign keys without ON DELETE action).
class RoomDaoImpl : public RoomDao
{
public:
    // Creates the table when missing. Throws StorageException.
    explicit RoomDaoImpl(DaoImplNeeds *daoImplNeeds);
    ~RoomDaoImpl() override;

    RoomDaoImpl(const RoomDaoImpl &) = delete;
    RoomDaoImpl &operator=(const RoomDaoImpl &) = delete;

    qint64 nextRoomId() override;
    void insertOrReplaceRoom(const Room &room) override;
    Room findRoomByRoomId(qint64 roomId) override;
    RoomSet selectAllRooms() override;
    void deleteRoomByRoomId(qint64 roomId) override;

private:
    // The current row of a "SELECT * FROM ROOM ..." statement.
    static Room fromRow(const SQLiteStatement *statement);

    DaoImplNeeds *m_daoImplNeeds;
};

} // namespace storage_impl
