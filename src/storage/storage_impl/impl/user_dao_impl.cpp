/*
 * Stores users in the USER table through statements prepared by the DaoImplNeeds pool. Each
 * statement is reset on scope exit by SQLiteStatementResetter, and any failed step is logged and
 * thrown as a StorageException. Writes bind the user's fields in the table's column order. Every
 * read selects whole rows and decodes them by position through fromRow, so the CREATE TABLE column
 * order and the order fromRow reads in must stay matched. Single lookups go through findOne and
 * lists through selectMany, which keeps the statement's row order.
 */
#include "storage/storage_impl/impl/user_dao_impl.h"

#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"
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
#include <QtCore/QList>

namespace storage_impl {

UserDaoImpl::UserDaoImpl(DaoImplNeeds *daoImplNeeds)
    : m_daoImplNeeds(daoImplNeeds)
{
    // IF NOT EXISTS lets every construction run this on a file that already has the table; a table
    // that already exists keeps its columns as they are, and fromRow reads them by position.
    m_daoImplNeeds->execSqlQuery(QByteArrayLiteral(
        "CREATE TABLE IF NOT EXISTS USER (USER_ID INTEGER PRIMARY KEY, USER_NAME TEXT UNIQUE NOT NULL, "
        "PASSWORD_HASH TEXT NOT NULL, ACCOUNT_STATUS INTEGER NOT NULL, IS_ADMIN INTEGER NOT NULL, "
        "PROPERTIES BLOB, CREATED_UTC_MILLIS INTEGER NOT NULL, LAST_MODIFIED_UTC_MILLIS INTEGER NOT NULL)"));
    m_daoImplNeeds->createIndexesIfNotExists(QStringLiteral("USER"),
                                             {QStringLiteral("USER_NAME"), QStringLiteral("IS_ADMIN")});
}

UserDaoImpl::~UserDaoImpl() = default;

qint64 UserDaoImpl::nextUserId()
{
    // The id comes from the shared entity id counter kept for EntityType::User, not from the
    // table.
    return m_daoImplNeeds->entityIdCounterDao()->nextEntityId(EntityType::User);
}

void UserDaoImpl::insertOrReplaceUser(const User &user)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "INSERT OR REPLACE INTO USER (USER_ID, USER_NAME, PASSWORD_HASH, ACCOUNT_STATUS, IS_ADMIN, PROPERTIES, "
        "CREATED_UTC_MILLIS, LAST_MODIFIED_UTC_MILLIS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    SQLiteStatementResetter resetter(statement);
    // Bound in the INSERT's column order: status as its integer value, isAdmin as 1 for true and 0
    // for false, properties serialized to bytes.
    SQLiteBinder(statement) << user.userId() << user.userName() << user.passwordHash()
                            << qint64(user.status().value()) << qint64(user.isAdmin() ? 1 : 0)
                            << user.properties().toByteArray() << user.createdUtcMillis()
                            << user.lastModifiedUtcMillis();
    // A write succeeds only on Done; any other step result is thrown with the statement's error
    // text.
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::UserDaoImpl::insertOrReplaceUser", statement->code().errorText());
}

void UserDaoImpl::deleteUserByUserId(qint64 userId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("DELETE FROM USER WHERE USER_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId;
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::UserDaoImpl::deleteUserByUserId", statement->code().errorText());
}

User UserDaoImpl::findUserByUserId(qint64 userId)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT * FROM USER WHERE USER_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userId;
    return findOne(statement, "storage_impl::UserDaoImpl::findUserByUserId");
}

User UserDaoImpl::findUserByUserName(const QString &userName)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT * FROM USER WHERE USER_NAME = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << userName;
    return findOne(statement, "storage_impl::UserDaoImpl::findUserByUserName");
}

UserSet UserDaoImpl::selectAllUsers()
{
    // The whole table is what the storage cache loads when it first needs
    // every user: counted first, so that the users are moved once into a list
    // of the right size instead of being copied from one grown list to the next.
    qint64 userCount = 0;
    {
        SQLiteStatement *count = m_daoImplNeeds->preparedStatement("SELECT COUNT(*) FROM USER");
        SQLiteStatementResetter resetter(count);
        // COUNT(*) yields one row even on an empty table, so anything but Row means the query
        // failed.
        if (count->step() != SQLiteStepResult::Row)
            logAndThrow("storage_impl::UserDaoImpl::selectAllUsers", count->code().errorText());
        // An empty table gives 0 here, and selectMany then reserves nothing.
        count->columnInt64(0, userCount);
    }
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement("SELECT * FROM USER ORDER BY USER_ID ASC");
    SQLiteStatementResetter resetter(statement);
    // With 3 users counted, the list reserves 3 slots and the 3 appends never reallocate it.
    return selectMany(statement, "storage_impl::UserDaoImpl::selectAllUsers", qsizetype(userCount));
}

UserSet UserDaoImpl::selectUsersByAdminRole(bool isAdmin)
{
    // insertOrReplaceUser stores IS_ADMIN as 0 or 1; the admin case tests != 0, so any other
    // nonzero value also counts as admin.
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        isAdmin ? "SELECT * FROM USER WHERE IS_ADMIN != 0 ORDER BY USER_ID ASC"
                : "SELECT * FROM USER WHERE IS_ADMIN = 0 ORDER BY USER_ID ASC");
    SQLiteStatementResetter resetter(statement);
    return selectMany(statement, "storage_impl::UserDaoImpl::selectUsersByAdminRole");
}

User UserDaoImpl::fromRow(const SQLiteStatement *statement)
{
    qint64 userId = 0;
    QString userName;
    QString passwordHash;
    int status = 0;
    bool isAdmin = false;
    QByteArray properties;
    qint64 createdUtcMillis = 0;
    qint64 lastModifiedUtcMillis = 0;
    // Read in the column order of the CREATE TABLE, which SELECT * returns; a reordered or added
    // column would shift every later field.
    SQLiteRowReader(statement) >> userId >> userName >> passwordHash >> status >> isAdmin >> properties
                               >> createdUtcMillis >> lastModifiedUtcMillis;
    return User(userId, userName, passwordHash, UserStatus::fromInt(status), isAdmin,
                UserProperties::fromByteArray(properties), createdUtcMillis, lastModifiedUtcMillis);
}

User UserDaoImpl::findOne(SQLiteStatement *statement, const char *whereName, SourceLocation location)
{
    return readSingleRow<User>(statement, &fromRow, whereName, location);
}

UserSet UserDaoImpl::selectMany(SQLiteStatement *statement, const char *whereName, qsizetype expectedCount,
                                SourceLocation location)
{
    QList<User> users;
    users.reserve(expectedCount);
    // The loop stops on Done and on an error alike; the code checked after it tells the two apart.
    while (statement->step() == SQLiteStepResult::Row)
        users.append(fromRow(statement));
    if (statement->code().isError())
        logAndThrow(whereName, statement->code().errorText(), location);
    // In ascending id order already: the set shares the list as it is.
    return UserSet(users);
}

} // namespace storage_impl
