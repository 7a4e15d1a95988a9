/*
 * Stores and loads user session snapshots in USER_SESSION_SNAPSHOT through statements that
 * DaoImplNeeds prepares and keeps. Each method takes its statement from that pool and arms a
 * SQLiteStatementResetter on it. It then binds parameters in column order with SQLiteBinder and
 * steps once or until the rows run out. A step that does not end as expected goes to logAndThrow
 * with SQLite's text. Session ids are written as hex, and fromRow decodes them again for the one
 * read path.
 */
#include "storage/storage_impl/impl/user_session_snapshot_dao_impl.h"

#include "persistent_data_entities/session/user_session_snapshot.h"
#include "qtaux/qtaux_core/serialization/byte_array_util.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QDebug>

namespace storage_impl {

UserSessionSnapshotDaoImpl::UserSessionSnapshotDaoImpl(DaoImplNeeds *daoImplNeeds)
    : m_daoImplNeeds(daoImplNeeds)
{
    // IF NOT EXISTS lets the constructor run again on an existing file; an existing table is kept
    // as it is, whatever its columns.
    m_daoImplNeeds->execSqlQuery(QByteArrayLiteral(
        "CREATE TABLE IF NOT EXISTS USER_SESSION_SNAPSHOT (USER_SESSION_ID TEXT PRIMARY KEY, USER_ID INTEGER NOT "
        "NULL, PROPERTIES BLOB NOT NULL, LAST_ACCESSED_BY_CLIENT_UTC_MILLIS INTEGER NOT NULL, FOREIGN KEY (USER_ID) "
        "REFERENCES USER (USER_ID))"));
}

UserSessionSnapshotDaoImpl::~UserSessionSnapshotDaoImpl() = default;

QList<UserSessionSnapshot> UserSessionSnapshotDaoImpl::allUserSessionSnapshots() const
{
    // SELECT * yields the columns in declaration order, which fromRow reads by position: id, user
    // id, properties, last access time.
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT * FROM USER_SESSION_SNAPSHOT");
    SQLiteStatementResetter resetter(statement);
    QList<UserSessionSnapshot> snapshots;
    // A Busy or Error step also ends the loop. SQLITE_BUSY counts as an error in code(), so both
    // reach logAndThrow; only a Done step lets the collected rows be returned.
    while (statement->step() == SQLiteStepResult::Row)
        snapshots.append(fromRow(statement));
    if (statement->code().isError())
        logAndThrow("storage_impl::UserSessionSnapshotDaoImpl::allUserSessionSnapshots", statement->code().errorText());
    return snapshots;
}

void UserSessionSnapshotDaoImpl::insertUserSessionSnapshot(const UserSessionSnapshot &userSessionSnapshot)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "INSERT INTO USER_SESSION_SNAPSHOT (USER_SESSION_ID, USER_ID, PROPERTIES, "
        "LAST_ACCESSED_BY_CLIENT_UTC_MILLIS) VALUES (?, ?, ?, ?)");
    SQLiteStatementResetter resetter(statement);
    // Binds parameters 1 to 4 in the order of the column list above; the properties are serialized
    // to bytes first.
    SQLiteBinder(statement) << userSessionSnapshot.userSessionId().toHex() << userSessionSnapshot.userId()
                            << userSessionSnapshot.properties().toByteArray()
                            << userSessionSnapshot.lastAccessedByClientUtcMillis();
    // An insert produces no rows, so anything other than Done, such as a primary key conflict, is
    // a failure.
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::UserSessionSnapshotDaoImpl::insertUserSessionSnapshot",
                    statement->code().errorText());
}

void UserSessionSnapshotDaoImpl::deleteUserSessionSnapshotByUserSessionId(const QByteArray &userSessionId)
{
    SQLiteStatement *statement =
        m_daoImplNeeds->preparedStatement("DELETE FROM USER_SESSION_SNAPSHOT WHERE USER_SESSION_ID = ?");
    SQLiteStatementResetter resetter(statement);
    // Binding the hex form matches what insertUserSessionSnapshot stored. An id that is not stored
    // still ends with Done and deletes nothing.
    SQLiteBinder(statement) << userSessionId.toHex();
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::UserSessionSnapshotDaoImpl::deleteUserSessionSnapshotByUserSessionId",
                    statement->code().errorText());
}

void UserSessionSnapshotDaoImpl::deleteAllUserSessionSnapshots()
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("DELETE FROM USER_SESSION_SNAPSHOT");
    SQLiteStatementResetter resetter(statement);
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::UserSessionSnapshotDaoImpl::deleteAllUserSessionSnapshots",
                    statement->code().errorText());
}

UserSessionSnapshot UserSessionSnapshotDaoImpl::fromRow(const SQLiteStatement *statement)
{
    QString userSessionIdHex;
    qint64 userId = 0;
    QByteArray properties;
    qint64 lastAccessedByClientUtcMillis = 0;
    // Columns are read in table order. A NULL or empty PROPERTIES value comes back as an empty
    // array, because columnBlob clears the target and fills it only for a positive size.
    SQLiteRowReader(statement) >> userSessionIdHex >> userId >> properties >> lastAccessedByClientUtcMillis;

    QByteArray userSessionId;
    // Clearing on failure makes the snapshot carry an empty id, whatever fromHex left in the
    // buffer.
    if (!ByteArrayUtil::fromHex(userSessionIdHex.toUtf8(), &userSessionId)) {
        qCritical() << "Cannot parse userSessionIdHex:" << userSessionIdHex;
        userSessionId.clear();
    }
    return UserSessionSnapshot(userSessionId, userId, UserSessionSnapshotProperties::fromByteArray(properties),
                               lastAccessedByClientUtcMillis);
}

} // namespace storage_impl
