#pragma once

#include "storage/storage_interface/dao/user_to_room_relation_dao.h"

class SQLiteStatement;

namespace storage_impl {

class DaoImplNeeds;

// UserToRoomRelationDao over the table USER_TO_ROOM_RELATION: one row per
// user and room, whose ids must name a USER and a ROOM row.
class UserToRoomRelationDaoImpl : public UserToRoomRelationDao
{
public:
    // Creates the table and its indexes when missing. Throws StorageException.
    explicit UserToRoomRelationDaoImpl(DaoImplNeeds *daoImplNeeds);
    ~UserToRoomRelationDaoImpl() override;

    UserToRoomRelationDaoImpl(const UserToRoomRelationDaoImpl &) = delete;
    UserToRoomRelationDaoImpl &operator=(const UserToRoomRelationDaoImpl &) = delete;

    void insertOrReplaceUserToRoomRelation(const UserToRoomRelation &relation) override;
    void deleteUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByUserId(qint64 userId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByRoomId(qint64 roomId) override;
    UserToRoomRelationSet selectUserToRoomRelationsByRoomIds(const FlatSet<qint64> &roomIds) override;
    // Logs at debug level the row count before, the progress every 50000 rows
    // and at the last row, and the time taken.
    UserToRoomRelationSet selectAllUserToRoomRelations() override;
    UserToRoomRelation findUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId) override;
    // Every member of a room the user is a member of, the user included; just
    // the user when it is in no room.
    FlatSet<qint64> userIdsByMutualRooms(qint64 userId) override;

    // The number of memberships. Throws StorageException.
    qint64 count();

private:
    // The current row of a "SELECT * FROM USER_TO_ROOM_RELATION ..." statement.
    static UserToRoomRelation fromRow(const SQLiteStatement *statement);

    DaoImplNeeds *m_daoImplNeeds;
};

} // namespace storage_impl
