/*
 * Stores one picture per user in USER_PICTURE, keyed by the user's id, which the table declares as
 * a foreign key to USER. Fixed statements come from the DaoImplNeeds pool and are reset on scope
 * exit. The checksum query's text changes with the requested ids, so it is prepared directly on
 * the database and finalized before the method returns or throws. Reads that find no row fall back
 * to a value: readSingleRow's result for the lookup, -1 for the last-modified time and 0 for the
 * count. Failures are logged and thrown as StorageException under the method's name.
 */
#include "storage/storage_impl/impl/user_picture_dao_impl.h"

#include "persistent_data_entities/entity_ids/entity_id_util.h"
#include "persistent_data_entities/user/user_picture.h"
#include "qtaux/qtaux_core/serialization/byte_array_util.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_impl/impl/single_row_read.h"
#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_database.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QList>

namespace storage_impl {

UserPictureDaoImpl::UserPictureDaoImpl(DaoImplNeeds *daoImplNeeds)
    : m_daoImplNeeds(daoImplNeeds)
{
    // Whether SQLite enforces this foreign key depends on the connection's foreign_keys setting,
    // which is not set here.
    m_daoImplNeeds->execSqlQuery(QByteArrayLiteral(
        "CREATE TABLE IF NOT EXISTS USER_PICTURE (USER_ID INTEGER PRIMARY KEY, IMAGE_DATA BLOB, PROPERTIES BLOB, "
        "CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL, "
        "FOREIGN KEY (USER_ID) REFERENCES USER (USER_ID))"));
}

UserPictureDaoImpl::~UserPictureDaoImpl() = default;

void UserPictureDaoImpl::insertOrReplaceUserPicture(const UserPicture &userPicture)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "INSERT OR REPLACE INTO USER_PICTURE (USER_ID, IMAGE_DATA, PROPERTIES, CREATED_UTC_MILLIS, "
        "LAST_MODIFIED_UTC_MILLIS) VALUES (?, ?, ?, ?, ?)");
    SQLiteStatementResetter resetter(statement);
    // Bound in the INSERT's column order; properties are serialized to bytes first.
    SQLiteBinder(statement) << userPicture.userId() << userPicture.imageData()
                            << userPicture.properties().toByteArray() << userPicture.createdUtcMillis()
                            << userPicture.lastModifiedUtcMillis();
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::UserPictureDaoImpl::insertOrReplaceUserPicture", statement->code().errorText());
}

void UserPictureDaoImpl::deleteUserPictureByUserId(qint64 userId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("DELETE FROM USER_PICTURE WHERE USER_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId;
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::UserPictureDaoImpl::deleteUserPictureByUserId", statement->code().errorText());
}

UserPicture UserPictureDaoImpl::findUserPictureByUserId(qint64 userId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT * FROM USER_PICTURE WHERE USER_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId;
    // Reads the row by position, in the CREATE TABLE's column order that SELECT * returns.
    const auto fromRow = [](const SQLiteStatement *row) {
        qint64 storedUserId = 0;
        QByteArray imageData;
        QByteArray properties;
        qint64 createdUtcMillis = 0;
        qint64 lastModifiedUtcMillis = 0;
        SQLiteRowReader(row) >> storedUserId >> imageData >> properties >> createdUtcMillis >> lastModifiedUtcMillis;
        return UserPicture(storedUserId, imageData, UserPictureProperties::fromByteArray(properties),
                           createdUtcMillis, lastModifiedUtcMillis);
    };
    return readSingleRow<UserPicture>(statement, fromRow, "storage_impl::UserPictureDaoImpl::findUserPictureByUserId");
}

QByteArray UserPictureDaoImpl::usersPicturesChecksumByUsersIds(const FlatSet<qint64> &usersIds)
{
    // The ids are written into the SQL text, so each call builds a different statement; ORDER BY
    // fixes the order in which the pairs are hashed for a given set of rows.
    const QByteArray sql = "SELECT USER_ID, LAST_MODIFIED_UTC_MILLIS FROM USER_PICTURE WHERE USER_ID IN ("
        + joinEntityIds(usersIds, 10).toUtf8() + ") ORDER BY USER_ID ASC";
    // A statement of its own, not one from the pool, because its text is different on each call.
    SQLiteStatement statement = m_daoImplNeeds->database()->prepare(sql);
    QList<qint64> values;
    while (statement.step() == SQLiteStepResult::Row) {
        qint64 userId = 0;
        qint64 lastModifiedUtcMillis = 0;
        SQLiteRowReader(&statement) >> userId >> lastModifiedUtcMillis;
        values.append(userId);
        values.append(lastModifiedUtcMillis);
    }
    // The step's result is taken before finalize, so the failure is still reported after the
    // statement is gone.
    const SQLiteResultCode code = statement.code();
    statement.finalize();
    if (code.isError())
        logAndThrow("storage_impl::UserPictureDaoImpl::usersPicturesChecksumByUsersIds", code.errorText());

    QByteArray bytes;
    // Each row adds two 8-byte values: two pictures give 4 values and 32 bytes.
    bytes.reserve(values.size() * 8);
    for (qint64 value : std::as_const(values))
        ByteArrayUtil::appendInt64(&bytes, value);
    // The hash changes when a requested user's picture is added, removed or modified; requested
    // ids without a picture add nothing, and no rows at all hash an empty array.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

qint64 UserPictureDaoImpl::userPictureLastModifiedUtcMillisByUserId(qint64 userId)
{
    SQLiteStatement *statement =
        m_daoImplNeeds->preparedStatement("SELECT LAST_MODIFIED_UTC_MILLIS FROM USER_PICTURE WHERE USER_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId;
    // Stays -1 when the user has no picture row.
    qint64 lastModifiedUtcMillis = -1;
    if (statement->step() == SQLiteStepResult::Row)
        statement->columnInt64(0, lastModifiedUtcMillis);
    // Checked whether or not a row came back, since a failed step also returns no row.
    if (statement->code().isError())
        logAndThrow("storage_impl::UserPictureDaoImpl::userPictureLastModifiedUtcMillisByUserId",
                    statement->code().errorText());
    return lastModifiedUtcMillis;
}

qint64 UserPictureDaoImpl::userPictureCount()
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT COUNT (*) FROM USER_PICTURE");
    SQLiteStatementResetter resetter(statement);
    // Stays 0 if the step returns no row; an error is caught by the check below.
    qint64 count = 0;
    if (statement->step() == SQLiteStepResult::Row)
        statement->columnInt64(0, count);
    if (statement->code().isError())
        logAndThrow("storage_impl::UserPictureDaoImpl::userPictureCount", statement->code().errorText());
    return count;
}

} // namespace storage_impl
