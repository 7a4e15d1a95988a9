/*
 * Keeps user-to-room memberships in USER_TO_ROOM_RELATION, one row per (user, room) pair, and
 * returns them as UserToRoomRelationSet values built row by row through fromRow. Fixed queries use
 * statements pooled by DaoImplNeeds and reset by a SQLiteStatementResetter. The query over a set
 * of room ids builds its SQL at run time, so it prepares and finalizes its own statement. Every
 * method reports a failing step through logAndThrow. selectAllUserToRoomRelations calls count()
 * first so that its progress lines can show a percentage.
 */
#include "storage/storage_impl/impl/user_to_room_relation_dao_impl.h"

#include "persistent_data_entities/entity_ids/entity_id_util.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "qtaux/qtaux_core/text/string_util.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_impl/impl/single_row_read.h"
#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QElapsedTimer>
#include <QtCore/QList>

namespace storage_impl {

namespace {

// Rows between two progress lines of a full load.
constexpr qsizetype progressStep = 50000;

} // namespace

UserToRoomRelationDaoImpl::UserToRoomRelationDaoImpl(DaoImplNeeds *daoImplNeeds)
    : m_daoImplNeeds(daoImplNeeds)
{
    // The composite primary key keeps each (USER_ID, ROOM_ID) pair unique;
    // insertOrReplaceUserToRoomRelation relies on this to overwrite a membership instead of adding
    // a second row.
    m_daoImplNeeds->execSqlQuery(QByteArrayLiteral(
        "CREATE TABLE IF NOT EXISTS USER_TO_ROOM_RELATION (USER_ID INTEGER NOT NULL, ROOM_ID INTEGER NOT NULL, "
        "PROPERTIES BLOB, PRIMARY KEY (USER_ID, ROOM_ID), FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID), "
        "FOREIGN KEY (ROOM_ID) REFERENCES ROOM (ROOM_ID))"));
    // Asks for indexes over USER_ID and ROOM_ID, the columns that the lookups by user, the lookups
    // by room and the mutual-room join filter on.
    m_daoImplNeeds->createIndexesIfNotExists(QStringLiteral("USER_TO_ROOM_RELATION"),
                                             {QStringLiteral("USER_ID"), QStringLiteral("ROOM_ID")});
}

UserToRoomRelationDaoImpl::~UserToRoomRelationDaoImpl() = default;

void UserToRoomRelationDaoImpl::insertOrReplaceUserToRoomRelation(const UserToRoomRelation &relation)
{
    // OR REPLACE removes a row with the same (USER_ID, ROOM_ID) key before inserting. Calling this
    // again for an existing membership therefore replaces its properties.
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "INSERT OR REPLACE INTO USER_TO_ROOM_RELATION (USER_ID, ROOM_ID, PROPERTIES) VALUES (?, ?, ?)");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << relation.userId() << relation.roomId() << relation.properties().toByteArray();
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::UserToRoomRelationDaoImpl::insertOrReplaceUserToRoomRelation",
                    statement->code().errorText());
}

void UserToRoomRelationDaoImpl::deleteUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    // A pair that is not stored still ends with Done and deletes nothing.
    SQLiteStatement *statement =
        m_daoImplNeeds->preparedStatement("DELETE FROM USER_TO_ROOM_RELATION WHERE USER_ID = ? AND ROOM_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId << roomId;
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::UserToRoomRelationDaoImpl::deleteUserToRoomRelationByUserIdAndRoomId",
                    statement->code().errorText());
}

UserToRoomRelationSet UserToRoomRelationDaoImpl::selectUserToRoomRelationsByUserId(qint64 userId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT * FROM USER_TO_ROOM_RELATION WHERE USER_ID = ? ORDER BY ROOM_ID ASC");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId;
    UserToRoomRelationSet relations;
    // As in the other read loops here, a Busy or Error step ends the loop. SQLITE_BUSY counts as
    // an error in code(), so both cases throw below.
    while (statement->step() == SQLiteStepResult::Row)
        relations.insert(fromRow(statement));
    if (statement->code().isError())
        logAndThrow("storage_impl::UserToRoomRelationDaoImpl::selectUserToRoomRelationsByUserId",
                    statement->code().errorText());
    return relations;
}

UserToRoomRelationSet UserToRoomRelationDaoImpl::selectUserToRoomRelationsByRoomId(qint64 roomId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT * FROM USER_TO_ROOM_RELATION WHERE ROOM_ID = ? ORDER BY USER_ID ASC");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << roomId;
    UserToRoomRelationSet relations;
    while (statement->step() == SQLiteStepResult::Row)
        relations.insert(fromRow(statement));
    if (statement->code().isError())
        logAndThrow("storage_impl::UserToRoomRelationDaoImpl::selectUserToRoomRelationsByRoomId",
                    statement->code().errorText());
    return relations;
}

UserToRoomRelationSet UserToRoomRelationDaoImpl::selectUserToRoomRelationsByRoomIds(const FlatSet<qint64> &roomIds)
{
    // The ids are written into the SQL text itself by joinEntityIds. Each distinct id set
    // therefore gives a new SQL text, which is why this query does not use the statement pool.
    const QByteArray sql = "SELECT * FROM USER_TO_ROOM_RELATION WHERE ROOM_ID IN ("
        + joinEntityIds(roomIds, 10).toUtf8() + ") ORDER BY USER_ID ASC, ROOM_ID ASC";
    // A one-off statement prepared on the connection; instead of being reset like the pooled ones,
    // it is finalized below.
    SQLiteStatement statement = m_daoImplNeeds->database()->prepare(sql);
    UserToRoomRelationSet relations;
    while (statement.step() == SQLiteStepResult::Row)
        relations.insert(fromRow(&statement));
    // The code is saved before finalize, which would otherwise hide it. Finalize runs before
    // logAndThrow so the statement is not left open when that throws. A failed prepare gives a
    // null handle, an Error step and the prepare failure here, and finalize then does nothing.
    const SQLiteResultCode code = statement.code();
    statement.finalize();
    if (code.isError())
        logAndThrow("storage_impl::UserToRoomRelationDaoImpl::selectUserToRoomRelationsByRoomIds", code.errorText());
    return relations;
}

UserToRoomRelationSet UserToRoomRelationDaoImpl::selectAllUserToRoomRelations()
{
    // count() runs its own pooled statement first, and its total is used only for logging. If rows
    // are deleted between the two queries, n never reaches total and the last progress line may
    // not appear.
    const qint64 total = count();
    qDebug() << "Reading" << total << "user-to-room relations...";
    QElapsedTimer timer;
    timer.start();

    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT * FROM USER_TO_ROOM_RELATION ORDER BY USER_ID ASC, ROOM_ID ASC");
    SQLiteStatementResetter resetter(statement);
    UserToRoomRelationSet relations;
    while (statement->step() == SQLiteStepResult::Row) {
        relations.insert(fromRow(statement));
        const qsizetype n = relations.size();
        // With total 120000, lines are printed at 50000, 100000 and 120000. With total 0 there are
        // no rows and no line.
        if (n % progressStep == 0 || n == total)
            qDebug().noquote() << n << "-" << StringUtil::toPercentString(double(n), double(total));
    }
    if (statement->code().isError())
        logAndThrow("storage_impl::UserToRoomRelationDaoImpl::selectAllUserToRoomRelations",
                    statement->code().errorText());

    qDebug() << "Done. Read" << relations.size() << "user-to-room relations in" << timer.elapsed() << "millis.";
    return relations;
}

UserToRoomRelation UserToRoomRelationDaoImpl::findUserToRoomRelationByUserIdAndRoomId(qint64 userId, qint64 roomId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT * FROM USER_TO_ROOM_RELATION WHERE USER_ID = ? AND ROOM_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId << roomId;
    // The pair is the primary key, so at most one row matches; readSingleRow turns that row into
    // the result through fromRow.
    return readSingleRow<UserToRoomRelation>(
        statement, &fromRow, "storage_impl::UserToRoomRelationDaoImpl::findUserToRoomRelationByUserIdAndRoomId");
}

FlatSet<qint64> UserToRoomRelationDaoImpl::userIdsByMutualRooms(qint64 userId)
{
    // The self-join pairs each membership t1 with the given user's memberships t2 in the same
    // room, and DISTINCT drops users found in several rooms. Example: user 7 is in rooms 1 and 2,
    // user 8 in room 1, user 9 in rooms 2 and 3; the result is 7, 8, 9, with 7 coming from its own
    // rows.
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT DISTINCT t1.USER_ID AS uid FROM USER_TO_ROOM_RELATION AS t1 INNER JOIN USER_TO_ROOM_RELATION AS t2 "
        "ON t1.ROOM_ID = t2.ROOM_ID WHERE t2.USER_ID = ? ORDER BY uid ASC");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId;
    QList<qint64> userIds;
    while (statement->step() == SQLiteStepResult::Row) {
        qint64 memberId = 0;
        // Column 0 is uid. It is read directly because this row does not have the layout fromRow
        // expects.
        statement->columnInt64(0, memberId);
        userIds.append(memberId);
    }
    if (statement->code().isError())
        logAndThrow("storage_impl::UserToRoomRelationDaoImpl::userIdsByMutualRooms", statement->code().errorText());
    // A user in no room matches nothing in the join, so the user is added alone. Otherwise ORDER
    // BY and DISTINCT have already made the list ascending and free of duplicates before it
    // becomes a FlatSet.
    if (userIds.isEmpty())
        userIds.append(userId);
    return FlatSet<qint64>(std::move(userIds));
}

qint64 UserToRoomRelationDaoImpl::count()
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT COUNT (*) FROM USER_TO_ROOM_RELATION");
    SQLiteStatementResetter resetter(statement);
    qint64 rowCount = 0;
    // COUNT(*) always yields one row. rowCount stays 0 only when the step fails, and that case
    // throws below.
    if (statement->step() == SQLiteStepResult::Row)
        statement->columnInt64(0, rowCount);
    if (statement->code().isError())
        logAndThrow("storage_impl::UserToRoomRelationDaoImpl::count", statement->code().errorText());
    return rowCount;
}

UserToRoomRelation UserToRoomRelationDaoImpl::fromRow(const SQLiteStatement *statement)
{
    qint64 userId = 0;
    qint64 roomId = 0;
    QByteArray properties;
    // Reads the columns in declaration order. PROPERTIES may be NULL in this table, and it then
    // reads as an empty array.
    SQLiteRowReader(statement) >> userId >> roomId >> properties;
    return UserToRoomRelation(userId, roomId, UserToRoomRelationProperties::fromByteArray(properties));
}

} // namespace storage_impl
