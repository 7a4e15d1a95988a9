/*
 * Implements RoomDao on the table ROOM. Each write or lookup takes its pooled statement and binds
 * every parameter in column order under a resetter. It then steps the statement once, or until
 * Done for the full listing. fromRow maps a SELECT * row back to a Room. Room ids come from the
 * shared entity id counter, not from SQLite's rowid allocation. A step that does not end as
 * expected is logged and thrown.
 */
#include "storage/storage_impl/impl/room_dao_impl.h"

#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/room_set.h"
#include "storage/storage_impl/entity_type.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_impl/impl/entity_id_counter_dao_impl.h"
#include "storage/storage_impl/impl/single_row_read.h"
#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QByteArray>

namespace storage_impl {

RoomDaoImpl::RoomDaoImpl(DaoImplNeeds *daoImplNeeds)
    : m_daoImplNeeds(daoImplNeeds)
{
    m_daoImplNeeds->execSqlQuery(QByteArrayLiteral(
        "CREATE TABLE IF NOT EXISTS ROOM (ROOM_ID INTEGER PRIMARY KEY, ROOM_TYPE INTEGER NOT NULL, ROOM_NAME TEXT, "
        "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)"));
}

RoomDaoImpl::~RoomDaoImpl() = default;

qint64 RoomDaoImpl::nextRoomId()
{
    // The counter under EntityType::Room allocates ids, not the table's own rowid.
    return m_daoImplNeeds->entityIdCounterDao()->nextEntityId(EntityType::Room);
}

void RoomDaoImpl::insertOrReplaceRoom(const Room &room)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "INSERT OR REPLACE INTO ROOM (ROOM_ID, ROOM_TYPE, ROOM_NAME, PROPERTIES, CREATED_UTC_MILLIS, "
        "LAST_MODIFIED_UTC_MILLIS) VALUES (?, ?, ?, ?, ?, ?)");
    SQLiteStatementResetter resetter(statement);
    // The room type is widened to qint64 and the properties go in as their byte form; the order
    // must match the column list of the statement.
    SQLiteBinder(statement) << room.roomId() << qint64(room.roomType().value()) << room.roomName()
                            << room.properties().toByteArray() << room.createdUtcMillis()
                            << room.lastModifiedUtcMillis();
    // INSERT OR REPLACE ends with Done whether the row was new or replaced an existing one; any
    // other result, such as a constraint failure, throws.
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::RoomDaoImpl::insertOrReplaceRoom", statement->code().errorText());
}

Room RoomDaoImpl::findRoomByRoomId(qint64 roomId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT * FROM ROOM WHERE ROOM_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << roomId;
    // ROOM_ID is the primary key, so there is at most one row; no row gives a null Room.
    return readSingleRow<Room>(statement, &fromRow, "storage_impl::RoomDaoImpl::findRoomByRoomId");
}

RoomSet RoomDaoImpl::selectAllRooms()
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT * FROM ROOM ORDER BY ROOM_ID ASC");
    SQLiteStatementResetter resetter(statement);
    RoomSet rooms;
    // Rows arrive in ascending ROOM_ID; the loop ends on Done or on an error, and the code check
    // below tells the two apart.
    while (statement->step() == SQLiteStepResult::Row)
        rooms.insert(fromRow(statement));
    if (statement->code().isError())
        logAndThrow("storage_impl::RoomDaoImpl::selectAllRooms", statement->code().errorText());
    return rooms;
}

void RoomDaoImpl::deleteRoomByRoomId(qint64 roomId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("DELETE FROM ROOM WHERE ROOM_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << roomId;
    // Deleting an id that has no row still ends with Done and is not an error.
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::RoomDaoImpl::deleteRoomByRoomId", statement->code().errorText());
}

Room RoomDaoImpl::fromRow(const SQLiteStatement *statement)
{
    qint64 roomId = 0;
    int roomType = 0;
    QString roomName;
    QByteArray properties;
    qint64 createdUtcMillis = 0;
    qint64 lastModifiedUtcMillis = 0;
    // The reads follow the CREATE TABLE column order that SELECT * returns; a new column has to be
    // read here in its place.
    SQLiteRowReader(statement) >> roomId >> roomType >> roomName >> properties >> createdUtcMillis
                               >> lastModifiedUtcMillis;
    return Room(roomId, RoomType::fromInt(roomType), roomName, RoomProperties::fromByteArray(properties),
                createdUtcMillis, lastModifiedUtcMillis);
}

} // namespace storage_impl
