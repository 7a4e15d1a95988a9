/*
 * Stores LOCAL_DATA_ITEM rows (id, data type number, blob), with ids taken from the shared
 * counter. An item of type StorageCache is a snapshot: writing one also installs AFTER INSERT,
 * DELETE and UPDATE triggers on every other non-SQLite table, and each trigger deletes all
 * StorageCache rows, so any change to those tables discards the snapshot. Deleting the
 * StorageCache items drops the triggers again. Rows are read and written through pooled
 * statements, while triggers are created and dropped with execSqlQuery.
 */
#include "storage/storage_impl/impl/local_data_item_dao_impl.h"

#include "persistent_data_entities/local_data/local_data_item.h"
#include "storage/storage_impl/entity_type.h"
#include "storage/storage_impl/impl/dao_impl_needs.h"
#include "storage/storage_impl/impl/entity_id_counter_dao_impl.h"
#include "storage/storage_impl/impl/prepared_statement_pool.h"
#include "storage/storage_impl/impl/single_row_read.h"
#include "storage/storage_interface/impl/storage_failure.h"
#include "storage/storage_impl/impl/transaction_automator.h"
#include "storage/storage_impl/sqlite/sqlite_binder.h"
#include "storage/storage_impl/sqlite/sqlite_row_reader.h"
#include "storage/storage_impl/sqlite/sqlite_statement.h"
#include "storage/storage_impl/sqlite/sqlite_statement_resetter.h"
#include "storage/storage_interface/storage_exception.h"

#include <QtCore/QByteArray>

namespace storage_impl {

namespace {

// The row operations a snapshot trigger watches, in walk order.
const QString triggerOperations[] = {QStringLiteral("INSERT"), QStringLiteral("DELETE"),
                                     QStringLiteral("UPDATE")};

} // namespace

LocalDataItemDaoImpl::LocalDataItemDaoImpl(DaoImplNeeds *daoImplNeeds)
    : m_daoImplNeeds(daoImplNeeds)
{
    // The index on DATA_TYPE serves the select and delete by type.
    m_daoImplNeeds->execSqlQuery(QByteArrayLiteral("CREATE TABLE IF NOT EXISTS LOCAL_DATA_ITEM (LOCAL_DATA_ITEM_ID "
                                                   "INTEGER PRIMARY KEY, DATA_TYPE INTEGER NOT NULL, DATA BLOB)"));
    m_daoImplNeeds->createIndexesIfNotExists(QStringLiteral("LOCAL_DATA_ITEM"), {QStringLiteral("DATA_TYPE")});
}

LocalDataItemDaoImpl::~LocalDataItemDaoImpl() = default;

qint64 LocalDataItemDaoImpl::nextLocalDataItemId()
{
    // Draws from the LocalDataItem counter, so ids run 1, 2, 3, ... across all data types
    // together.
    return m_daoImplNeeds->entityIdCounterDao()->nextEntityId(EntityType::LocalDataItem);
}

void LocalDataItemDaoImpl::insertOrReplaceLocalDataItem(const LocalDataItem &localDataItem)
{
    // Only StorageCache items need triggers; every other type is a plain row write.
    if (localDataItem.dataType() != LocalDataItemDataType::StorageCache) {
        writeLocalDataItem(localDataItem);
        return;
    }

    // A snapshot row whose triggers are incomplete would survive changes of
    // the tables left without triggers and later be loaded as a true picture
    // of them: keep row and triggers together under a savepoint.
    TransactionAutomator *automator = m_daoImplNeeds->preparedStatementPool()->transactionAutomator();
    // The savepoint lets a failure undo both the row and any triggers created before it.
    const qint64 savepointId = automator->setSavepoint();
    try {
        writeLocalDataItem(localDataItem);
        createTriggers();
    } catch (const StorageException &) {
        try {
            // A failed rollback is swallowed here so that the original exception is the one
            // rethrown.
            automator->rollbackToSavepoint(savepointId);
        } catch (const StorageException &) {
            // Logged by the automator, which has rolled back the whole pass.
        }
        throw;
    }
    // On success, the row and the triggers become part of the enclosing pass.
    automator->releaseSavepoint(savepointId);
}

LocalDataItem LocalDataItemDaoImpl::findLocalDataItemByLocalDataItemId(qint64 localDataItemId)
{
    SQLiteStatement *statement =
        m_daoImplNeeds->preparedStatement("SELECT * FROM LOCAL_DATA_ITEM WHERE LOCAL_DATA_ITEM_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << localDataItemId;
    return readSingleRow<LocalDataItem>(statement, &fromRow,
                                        "storage_impl::LocalDataItemDaoImpl::findLocalDataItemByLocalDataItemId");
}

LocalDataItemList LocalDataItemDaoImpl::selectLocalDataItemsByDataType(const LocalDataItemDataType &dataType,
                                                                       int limit)
{
    // -1 means no limit and selects the text without LIMIT; any other value is bound as is. For
    // example, limit 10 gives the ten items of the type with the lowest ids.
    const bool hasLimit = limit != -1;
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        hasLimit ? "SELECT * FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = ? ORDER BY LOCAL_DATA_ITEM_ID ASC LIMIT ?"
                 : "SELECT * FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = ? ORDER BY LOCAL_DATA_ITEM_ID ASC");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder binder(statement);
    // The type is bound before the limit, matching the placeholder order of both texts.
    binder << qint64(dataType.toInt());
    if (hasLimit)
        binder << qint64(limit);
    LocalDataItemList items;
    while (statement->step() == SQLiteStepResult::Row)
        items.append(fromRow(statement));
    if (statement->code().isError())
        logAndThrow("storage_impl::LocalDataItemDaoImpl::selectLocalDataItemsByDataType",
                    statement->code().errorText());
    return items;
}

void LocalDataItemDaoImpl::deleteLocalDataItemByLocalDataItemId(qint64 localDataItemId)
{
    SQLiteStatement *statement =
        m_daoImplNeeds->preparedStatement("DELETE FROM LOCAL_DATA_ITEM WHERE LOCAL_DATA_ITEM_ID = ?");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << localDataItemId;
    // An id without a row still steps to Done, so deleting it is no error.
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::LocalDataItemDaoImpl::deleteLocalDataItemByLocalDataItemId",
                    statement->code().errorText());
}

void LocalDataItemDaoImpl::deleteLocalDataItemsByDataType(const LocalDataItemDataType &dataType)
{
    {
        SQLiteStatement *statement =
            m_daoImplNeeds->preparedStatement("DELETE FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = ?");
        SQLiteStatementResetter resetter(statement);
        SQLiteBinder(statement) << qint64(dataType.toInt());
        if (statement->step() != SQLiteStepResult::Done)
            logAndThrow("storage_impl::LocalDataItemDaoImpl::deleteLocalDataItemsByDataType",
                        statement->code().errorText());
    }
    // With every snapshot row gone, the triggers have nothing left to delete and would only fire
    // on each change, so they are dropped.
    if (dataType == LocalDataItemDataType::StorageCache)
        dropTriggers();
}

LocalDataItem LocalDataItemDaoImpl::fromRow(const SQLiteStatement *statement)
{
    qint64 localDataItemId = 0;
    int dataType = 0;
    QByteArray data;
    // Reads the columns in table order: id, data type, data.
    SQLiteRowReader(statement) >> localDataItemId >> dataType >> data;
    return LocalDataItem(localDataItemId, LocalDataItemDataType::fromInt(dataType), data);
}

void LocalDataItemDaoImpl::writeLocalDataItem(const LocalDataItem &localDataItem)
{
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "INSERT OR REPLACE INTO LOCAL_DATA_ITEM (LOCAL_DATA_ITEM_ID, DATA_TYPE, DATA) VALUES (?, ?, ?)");
    SQLiteStatementResetter resetter(statement);
    SQLiteBinder(statement) << localDataItem.localDataItemId() << qint64(localDataItem.dataType().toInt())
                            << localDataItem.data();
    // The failure is reported under insertOrReplaceLocalDataItem, its only caller.
    if (statement->step() != SQLiteStepResult::Done)
        logAndThrow("storage_impl::LocalDataItemDaoImpl::insertOrReplaceLocalDataItem", statement->code().errorText());
}

QList<QString> LocalDataItemDaoImpl::loadAvailableTableNames()
{
    // SQLite refuses triggers on its own tables (sqlite_sequence, sqlite_stat1,
    // ...), which may appear in any file: leave them all out.
    SQLiteStatement *statement = m_daoImplNeeds->preparedStatement(
        "SELECT name FROM sqlite_schema WHERE type == 'table' and name != 'LOCAL_DATA_ITEM' and "
        "name NOT LIKE 'sqlite_%'");
    SQLiteStatementResetter resetter(statement);
    QList<QString> tableNames;
    while (statement->step() == SQLiteStepResult::Row) {
        QString tableName;
        statement->columnText(0, tableName);
        tableNames.append(tableName);
    }
    if (statement->code().isError())
        logAndThrow("storage_impl::LocalDataItemDaoImpl::loadAvailableTableNames", statement->code().errorText());
    return tableNames;
}

QString LocalDataItemDaoImpl::triggerName(const QString &tableName, const QString &operation)
{
    // Example: table ATTACHMENT with operation DELETE gives ON_ATTACHMENT_ROW_DELETE.
    return QStringLiteral("ON_") + tableName + QStringLiteral("_ROW_") + operation;
}

void LocalDataItemDaoImpl::createTrigger(const QString &tableName, const QString &operation)
{
    // IF NOT EXISTS lets a later snapshot write keep the existing triggers and add those of tables
    // created since.
    const QString sql = QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + triggerName(tableName, operation)
        + QStringLiteral(" AFTER ") + operation + QStringLiteral(" ON ") + tableName
        + QStringLiteral(" BEGIN DELETE FROM LOCAL_DATA_ITEM WHERE DATA_TYPE = ")
        + QString::number(LocalDataItemDataType(LocalDataItemDataType::StorageCache).toInt())
        + QStringLiteral(";END");
    m_daoImplNeeds->execSqlQuery(sql.toUtf8());
}

void LocalDataItemDaoImpl::createTriggers()
{
    // The tables are listed at the moment of the write, so a table created afterwards gets
    // triggers only when the next snapshot is written.
    const QList<QString> tableNames = loadAvailableTableNames();
    for (const QString &tableName : tableNames) {
        for (const QString &operation : triggerOperations)
            createTrigger(tableName, operation);
    }
}

void LocalDataItemDaoImpl::dropTrigger(const QString &tableName, const QString &operation)
{
    // IF EXISTS lets a drop pass over tables that never received triggers.
    const QString sql = QStringLiteral("DROP TRIGGER IF EXISTS ") + triggerName(tableName, operation);
    m_daoImplNeeds->execSqlQuery(sql.toUtf8());
}

void LocalDataItemDaoImpl::dropTriggers()
{
    // Names are derived from the tables that exist now, the same way createTriggers derived them.
    const QList<QString> tableNames = loadAvailableTableNames();
    for (const QString &tableName : tableNames) {
        for (const QString &operation : triggerOperations)
            dropTrigger(tableName, operation);
    }
}

} // namespace storage_impl
